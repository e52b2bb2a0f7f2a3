/*
 * Supplies the markup tests with two panel types, the fixture that registers them and a UTF-8
 * converter. The types get their ids on first request and answer type queries for themselves
 * before asking their base. Set-up saves the hooks, installs the framework, starts the application
 * and then registers the types; tear-down shuts down before it restores the hooks.
 */
#include "tesk/core/tests/MarkupTestSupport.h"

#include "tesk/base/TeskApplication.h"
#include "tesk/core/FrameworkInstall.h"
#include "tesk/core/elements/ElementCounters.h"
#include "tesk/core/elements/ElementTypeRegistry.h"

#include <windows.h>

#include <new>

namespace tesk_test {

int32_t TextSink::GetClassTypeId()
{
    static int32_t typeId = 0;
    return tesk::AllocateTypeIdOnce(typeId);
}

tesk::Element* TextSink::Create()
{
    return new (std::nothrow) TextSink;
}

tesk::Element* TextSink::QueryType(int32_t typeId)
{
    return typeId == GetClassTypeId() ? this : VerticalPanel::QueryType(typeId);
}

int32_t TextSink::AddText(const wchar_t* text)
{
    // A null text becomes an empty entry, so the number of entries equals the number of calls.
    texts.emplace_back(text ? text : L"");
    return 0;
}

int32_t HostWindow::GetClassTypeId()
{
    static int32_t typeId = 0;
    return tesk::AllocateTypeIdOnce(typeId);
}

tesk::Element* HostWindow::Create()
{
    return new (std::nothrow) HostWindow;
}

tesk::Element* HostWindow::QueryType(int32_t typeId)
{
    return typeId == GetClassTypeId() ? this : VerticalPanel::QueryType(typeId);
}

void MarkupTest::SetUp()
{
    savedHooks_ = tesk::GetFrameworkHooks();
    tesk::InstallFramework();
    ASSERT_TRUE(tesk::TeskApplication::Initialize(false));
    ASSERT_TRUE(tesk::RegisterElementType(L"TextSink", TextSink::GetClassTypeId(), &TextSink::Create, false));
    ASSERT_TRUE(tesk::RegisterElementType(L"HostWindow", HostWindow::GetClassTypeId(), &HostWindow::Create, true));
}

void MarkupTest::TearDown()
{
    tesk::TeskApplication::Shutdown();
    tesk::InstallFrameworkHooks(savedHooks_);
}

std::string Utf8(const std::wstring& text)
{
    // The explicit length means no terminator is counted, and an empty text yields an empty
    // string.
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &bytes[0], size, nullptr, nullptr);
    return bytes;
}

}  // namespace tesk_test
