/*
 * Answers the application's markup requests from documents held in memory. The constructor hooks
 * the static Serve into the application; having no object of its own, Serve finds the provider
 * through one global pointer, so the provider constructed last is the one that answers. Tests fill
 * it with Set before they parse.
 */
#include "tesk/testsupport/MarkupResources.h"

#include "tesk/base/TeskApplication.h"
#include "tesk/core/runtime/ResourceData.h"
#include "tesk/core/runtime/ResourceLocation.h"

#include <windows.h>

namespace tesk_test {

namespace {

MarkupProvider* g_provider = nullptr;

}  // namespace

bool MarkupProvider::Serve(const tesk::ResourceLocation& location, const wchar_t* resourceType, const void** data,
    uint32_t* size, void (**freeData)(const void* data))
{
    if (!g_provider || !IS_INTRESOURCE(resourceType) ||
        LOWORD(reinterpret_cast<ULONG_PTR>(resourceType)) != tesk::kMarkupResourceType)
        return false;
    // Counted before the location is looked at, so file requests use up the budget too. With a
    // budget of 2 the third request is claimed with a null document.
    if (++g_provider->requests_ > g_provider->budget_) {
        *data = nullptr;
        *size = 0;
        return true;
    }
    if (location.HasFilePath())
        return false;
    for (const auto& entry : g_provider->documents_) {
        // The data handed out points into the stored string, so there is nothing to free; it holds
        // until Set changes the documents or the provider goes.
        if (CompareStringOrdinal(entry.first.c_str(), -1, location.GetName().CStr(), -1, TRUE) == CSTR_EQUAL) {
            *data = entry.second.data();
            *size = static_cast<uint32_t>(entry.second.size());
            *freeData = nullptr;
            return true;
        }
    }
    return false;
}

MarkupProvider::MarkupProvider(int budget) : budget_(budget)
{
    g_provider = this;
    tesk::TeskApplication::SetResourceProvider(&MarkupProvider::Serve);
}

MarkupProvider::~MarkupProvider()
{
    tesk::TeskApplication::SetResourceProvider(nullptr);
    g_provider = nullptr;
}

void MarkupProvider::Set(const std::wstring& name, const std::string& document)
{
    for (auto& entry : documents_) {
        if (entry.first == name) {
            entry.second = document;
            return;
        }
    }
    documents_.emplace_back(name, document);
}

}  // namespace tesk_test
