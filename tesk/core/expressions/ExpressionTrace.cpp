/*
 * Turns a node and a message into one trace line and hands it to a replaceable writer in three
 * pieces: header, message, line end. The two tracing entry points return early while the trace is
 * off, and the reporting one skips that test; all of them then run through WriteTrace(). The flag,
 * the depth and the writer are plain globals without locking.
 */
#include "tesk/core/expressions/ExpressionTrace.h"

#include "tesk/base/WideString.h"
#include "tesk/core/expressions/ExpressionNode.h"

#include <windows.h>

#include <cstdarg>

namespace tesk {

bool ExpressionTraceEnabled = false;
int32_t ExpressionTraceDepth = 0;

namespace {

void WriteToDebugger(const wchar_t* text)
{
    OutputDebugStringW(text);
}

ExpressionTraceWriter g_writer = WriteToDebugger;

// FormatMessage's "%1!x!" takes 32 bits: the address is written as text so
// that a 64-bit build shows all of it.
void FormatAddress(const void* address, wchar_t (&buffer)[2 * sizeof(void*) + 1])
{
    uintptr_t value = reinterpret_cast<uintptr_t>(address);
    wchar_t* end = buffer + 2 * sizeof(void*);
    // Digits are written from the end backwards and then moved to the front: 0x1a2b fills the last
    // four places before the terminator, and the copy slides them to index 0.
    wchar_t* at = end;
    *at = L'\0';
    // The body runs at least once, so a null address still gives "0".
    do {
        *--at = L"0123456789abcdef"[value & 0xF];
        value >>= 4;
    } while (value != 0);
    // Left-align: the header shows no leading zeros.
    wchar_t* to = buffer;
    // The bound includes end, so the terminator moves along with the digits.
    while (at <= end)
        *to++ = *at++;
}

void WriteTrace(ExpressionNode* node, bool withValue, const wchar_t* format, va_list arguments)
{
    wchar_t address[2 * sizeof(void*) + 1];
    FormatAddress(node, address);
    WideString description;
    if (node)
        node->Describe(description);
    WideString header;
    // A null node has no text to show, so it gets the short header even when the value was asked
    // for.
    if (withValue && node) {
        WideString value;
        if (node->GetKind() == ExpressionValueKindString)
            QuoteExpressionString(node->GetText(), value);
        else
            value.Assign(node->GetText());
        header.Format(L"[Expression 0x%1; %2; %3] - ", address, description.CStr(), value.CStr());
    } else {
        header.Format(L"[Expression 0x%1; %2] - ", address, description.CStr());
    }
    if (ExpressionTraceDepth > 0)
        header.AppendRepeated(L'\t', ExpressionTraceDepth);
    WideString message;
    message.FormatV(format, arguments);
    g_writer(header.CStr());
    g_writer(message.CStr());
    g_writer(L"\r\n");
}

}  // namespace

void ExpressionTrace(ExpressionNode* node, const wchar_t* format, ...)
{
    if (!ExpressionTraceEnabled)
        return;
    va_list arguments;
    va_start(arguments, format);
    WriteTrace(node, false, format, arguments);
    va_end(arguments);
}

void ExpressionTraceWithValue(ExpressionNode* node, const wchar_t* format, ...)
{
    if (!ExpressionTraceEnabled)
        return;
    va_list arguments;
    va_start(arguments, format);
    WriteTrace(node, true, format, arguments);
    va_end(arguments);
}

void ExpressionReport(ExpressionNode* node, const wchar_t* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    WriteTrace(node, false, format, arguments);
    va_end(arguments);
}

ExpressionTraceWriter SetExpressionTraceWriter(ExpressionTraceWriter writer)
{
    const ExpressionTraceWriter previous = g_writer;
    // Never left null, because WriteTrace() calls it without a test. The previous writer is
    // returned so that the caller can put it back.
    g_writer = writer ? writer : WriteToDebugger;
    return previous;
}

void DecreaseExpressionTraceDepth()
{
    // Stops at zero, so one decrease too many does not upset the tabs of later lines.
    if (ExpressionTraceDepth > 0)
        --ExpressionTraceDepth;
}

}  // namespace tesk
