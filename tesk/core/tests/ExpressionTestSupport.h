#pragma once

// Small helpers for the expression tests: parsing with the error text in hand,
// descriptions as std::wstring, a context of named properties, and counting
// recomputations through the expression trace.

#include "tesk/core/expressions/ExpressionInternList.h"
#include "tesk/core/expressions/ExpressionNode.h"
#include "tesk/core/expressions/ExpressionParser.h"
#include "tesk/core/expressions/ExpressionPropertyCollection.h"
#include "tesk/core/expressions/ExpressionTrace.h"

#include <map>
#include <string>

namespace tesk {

inline ExpressionNodeRef Parse(const wchar_t* text, IExpressionContext* context, std::wstring* error = nullptr)
{
    ExpressionNodeRef node;
    WideString errorText;
    errorText.Assign(L"(untouched)");
    ParseExpression(node, text, context, &errorText);
    if (error)
        *error = errorText.CStr();
    return node;
}

inline std::wstring ParseError(const wchar_t* text, IExpressionContext* context)
{
    std::wstring error;
    ExpressionNodeRef node = Parse(text, context, &error);
    return node ? L"(parsed)" : error;
}

inline std::wstring DescribeNode(ExpressionNode* node)
{
    WideString out;
    if (!node || !node->Describe(out))
        return L"(none)";
    return out.CStr();
}

inline std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t unit : text)
        out += unit < 0x80 ? static_cast<char>(unit) : '?';
    return out;
}

// The count of live nodes in each intern list, for "back to where it was".
struct InternCounts {
    int32_t counts[6];

    static InternCounts Now()
    {
        InternCounts now {};
        for (int kind = 0; kind < 6; ++kind)
            now.counts[kind] = GetExpressionInternList(static_cast<ExpressionInternKind>(kind)).GetCount();
        return now;
    }
    bool operator==(const InternCounts& other) const
    {
        for (int kind = 0; kind < 6; ++kind) {
            if (counts[kind] != other.counts[kind])
                return false;
        }
        return true;
    }
    int32_t Total() const
    {
        int32_t total = 0;
        for (int32_t count : counts)
            total += count;
        return total;
    }
};

// Counts, per node, the recomputations a propagation makes (passes and on
// demand), read from the trace while it is on.
class RecomputeCounter {
public:
    RecomputeCounter()
    {
        current_ = this;
        previous_ = SetExpressionTraceWriter(&Write);
        ExpressionTraceEnabled = true;
    }
    ~RecomputeCounter()
    {
        ExpressionTraceEnabled = false;
        SetExpressionTraceWriter(previous_);
        current_ = nullptr;
    }
    RecomputeCounter(const RecomputeCounter&) = delete;
    RecomputeCounter& operator=(const RecomputeCounter&) = delete;

    int Of(ExpressionNode* node) const
    {
        auto found = counts_.find(Address(node));
        return found == counts_.end() ? 0 : found->second;
    }
    int Total() const
    {
        int total = 0;
        for (const auto& entry : counts_)
            total += entry.second;
        return total;
    }
    const std::wstring& Log() const { return log_; }
    void Clear()
    {
        counts_.clear();
        log_.clear();
    }

private:
    static std::wstring Address(ExpressionNode* node)
    {
        wchar_t buffer[32];
        swprintf(buffer, 32, L"%llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(node)));
        return buffer;
    }

    static void Write(const wchar_t* text)
    {
        RecomputeCounter* self = current_;
        self->log_ += text;
        const std::wstring piece = text;
        if (piece.rfind(L"[Expression 0x", 0) == 0) {
            self->header_ = piece.substr(14, piece.find(L';') - 14);
            return;
        }
        if (piece == L"An input changed, recomputing value..." || piece == L"Cached value is invalid - recomputing...")
            ++self->counts_[self->header_];
    }

    static inline RecomputeCounter* current_ = nullptr;
    ExpressionTraceWriter previous_;
    std::map<std::wstring, int> counts_;
    std::wstring header_;
    std::wstring log_;
};

// Collects what the expression machinery writes to the debugger output while
// the trace stays off: the lines it writes in any case.
class DebugOutputCapture {
public:
    DebugOutputCapture()
    {
        current_ = this;
        previous_ = SetExpressionTraceWriter(&Write);
    }
    ~DebugOutputCapture()
    {
        SetExpressionTraceWriter(previous_);
        current_ = nullptr;
    }
    DebugOutputCapture(const DebugOutputCapture&) = delete;
    DebugOutputCapture& operator=(const DebugOutputCapture&) = delete;

    const std::wstring& Text() const { return text_; }

private:
    static void Write(const wchar_t* text) { current_->text_ += text; }

    static inline DebugOutputCapture* current_ = nullptr;
    ExpressionTraceWriter previous_;
    std::wstring text_;
};

}  // namespace tesk
