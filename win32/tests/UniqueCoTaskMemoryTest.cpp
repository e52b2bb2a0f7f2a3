/*
 * Checks that UniqueCoTaskMemory frees COM memory once and at the right moment. The fixture
 * registers a malloc spy with COM, the tests allocate through CoTaskMemAlloc, and the spy's
 * journal then shows which blocks were freed and in what order. COM has to be initialized before
 * the spy is registered, and the spy revoked before COM is shut down.
 */
#include "win32/UniqueCoTaskMemory.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace win32 {

namespace {

// Sees every block COM frees while it is registered; changes nothing.
class FreeJournalSpy : public IMallocSpy {
public:
    // In order of freeing; a block freed twice would appear twice.
    std::vector<void*> freed;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = (iid == IID_IUnknown || iid == IID_IMallocSpy) ? this : nullptr;
        return *object ? S_OK : E_NOINTERFACE;
    }
    // Lives on the test's stack, longer than its registration.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    // Fixed counts: releasing the spy never destroys it, since the fixture owns it.
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    SIZE_T STDMETHODCALLTYPE PreAlloc(SIZE_T request) override { return request; }
    void* STDMETHODCALLTYPE PostAlloc(void* actual) override { return actual; }
    void* STDMETHODCALLTYPE PreFree(void* request, BOOL) override
    {
        // Freeing null is legal and releases nothing, so it stays out of the journal.
        if (request)
            freed.push_back(request);
        return request;
    }
    void STDMETHODCALLTYPE PostFree(BOOL) override {}
    SIZE_T STDMETHODCALLTYPE PreRealloc(void* request, SIZE_T size, void** newRequest, BOOL) override
    {
        *newRequest = request;
        return size;
    }
    void* STDMETHODCALLTYPE PostRealloc(void* actual, BOOL) override { return actual; }
    void* STDMETHODCALLTYPE PreGetSize(void* request, BOOL) override { return request; }
    SIZE_T STDMETHODCALLTYPE PostGetSize(SIZE_T actual, BOOL) override { return actual; }
    void* STDMETHODCALLTYPE PreDidAlloc(void* request, BOOL) override { return request; }
    int STDMETHODCALLTYPE PostDidAlloc(void*, BOOL, int actual) override { return actual; }
    void STDMETHODCALLTYPE PreHeapMinimize() override {}
    void STDMETHODCALLTYPE PostHeapMinimize() override {}
};

class CoTaskMemoryTest : public testing::Test {
protected:
    void SetUp() override
    {
        // SUCCEEDED also accepts S_FALSE, given when COM was already initialized on this thread;
        // that call needs its CoUninitialize as well.
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        initialized_ = true;
        ASSERT_EQ(S_OK, CoRegisterMallocSpy(&spy_));
        registered_ = true;
    }
    void TearDown() override
    {
        // TearDown runs even after a failed assertion in SetUp, so the flags limit it to undoing
        // the steps that succeeded.
        if (registered_) {
            // COM answers E_ACCESSDENIED while blocks allocated under the spy are still
            // outstanding, which turns a leak into a test failure.
            EXPECT_EQ(S_OK, CoRevokeMallocSpy()) << "every block made under the spy was freed";
        }
        if (initialized_)
            CoUninitialize();
    }

    static wchar_t* Allocate() { return static_cast<wchar_t*>(CoTaskMemAlloc(16)); }

    FreeJournalSpy spy_;

private:
    bool initialized_ = false;
    bool registered_ = false;
};

TEST_F(CoTaskMemoryTest, EveryBlockIsFreedOnceAndAReleasedOneOnlyByItsNewOwner)
{
    wchar_t* first = nullptr;
    wchar_t* second = nullptr;
    wchar_t* released = nullptr;
    {
        UniqueCoTaskMemory<wchar_t> text(Allocate());
        first = text.get();
        ASSERT_NE(nullptr, first);
        UniqueCoTaskMemory<wchar_t> moved(std::move(text));
        EXPECT_FALSE(text);
        *moved.put() = Allocate();
        second = moved.get();
        EXPECT_EQ(std::vector<void*>({first}), spy_.freed) << "put() frees the held block first";
        UniqueCoTaskMemory<wchar_t> given(Allocate());
        released = given.release();
    }
    // Only moved still held a block at the end of the scope; text had been moved from and given
    // released.
    EXPECT_EQ(std::vector<void*>({first, second}), spy_.freed);
    // CoTaskMemFree needs no element type, so a void holder can take over the wchar_t block.
    UniqueCoTaskMemory<void> owner(released);
    owner.reset();
    EXPECT_EQ(std::vector<void*>({first, second, released}), spy_.freed);
}

}  // namespace

}  // namespace win32
