/*
 * Supplies the constant nodes of expressions so that equal constants share one object. The two
 * booleans sit in global slots filled on first use and emptied by a registered clean-up. Strings
 * and numbers are first looked up in their intern list and built only when no live node matches. A
 * literal is marked interned_ only once the list has accepted it, and its destructor leaves the
 * list only when that mark is set.
 */
#include "tesk/core/expressions/ExpressionLiterals.h"

#include "tesk/base/TeskApplication.h"
#include "tesk/base/TextFunctions.h"
#include "tesk/core/expressions/ExpressionInternList.h"

#include <new>

namespace tesk {

namespace {

// The process holds one reference on each constant and lets it go at exit;
// expressions that still hold one keep it alive until they go.
ExpressionNode* g_trueLiteral = nullptr;
ExpressionNode* g_falseLiteral = nullptr;

void ReleaseProcessReference(void* data)
{
    auto** slot = static_cast<ExpressionNode**>(data);
    // The slot is emptied before the release, so it never points at a node that the release
    // destroys.
    ExpressionNode* node = *slot;
    *slot = nullptr;
    if (node)
        node->Release();
}

ExpressionNodeRef HoldConstant(ExpressionNode*& slot, ExpressionNode* built)
{
    if (!built)
        return ExpressionNodeRef();
    // A new node starts with a count of one, which becomes the process's reference; the returned
    // one raises the count to two.
    slot = built;
    TeskApplication::RegisterCleanup(&ReleaseProcessReference, &slot);
    return ExpressionNodeRef(slot);
}

uint32_t HashNumber(int32_t value)
{
    return HashExpressionCombine(0x4E554D42u, static_cast<uint32_t>(value));
}

}  // namespace

bool BooleanTrueLiteral::AppendDescriptionPart(WideString& out, int32_t)
{
    return out.Append(L"true");
}

bool BooleanFalseLiteral::AppendDescriptionPart(WideString& out, int32_t)
{
    return out.Append(L"false");
}

ExpressionNodeRef GetBooleanTrueLiteral()
{
    if (g_trueLiteral)
        return ExpressionNodeRef(g_trueLiteral);
    return HoldConstant(g_trueLiteral, new (std::nothrow) BooleanTrueLiteral());
}

ExpressionNodeRef GetBooleanFalseLiteral()
{
    if (g_falseLiteral)
        return ExpressionNodeRef(g_falseLiteral);
    return HoldConstant(g_falseLiteral, new (std::nothrow) BooleanFalseLiteral());
}

ExpressionNodeRef StringLiteral::LookupOrCreate(const wchar_t* text)
{
    const uint32_t hash = HashExpressionText(text);
    ExpressionInternList& list = GetExpressionInternList(ExpressionInternKind::StringLiteral);
    // Different texts can share a hash, so the text itself decides. A match comes back with a
    // reference of its own, since the list holds none.
    ExpressionNode* found = list.Find(hash, [text](ExpressionNode* node) { return StrEquals(node->GetText(), text); });
    if (found)
        return ExpressionNodeRef(found);

    auto* literal = new (std::nothrow) StringLiteral();
    if (!literal)
        return ExpressionNodeRef();
    // Adopting the initial count means that each failing return below destroys the half-built
    // literal.
    ExpressionNodeRef ref = ExpressionNodeRef::Adopt(literal);
    literal->value_.SetString(text);
    if (!StrEquals(literal->value_.GetText(), text))
        return ExpressionNodeRef();  // the text could not be copied
    // When the list refuses the node, interned_ is still false, so the destructor does not try to
    // take it out.
    if (!list.Add(literal, hash))
        return ExpressionNodeRef();
    literal->interned_ = true;
    return ref;
}

StringLiteral::~StringLiteral()
{
    // Removal needs the hash the node was added under. Recomputing it works because LookupOrCreate
    // checked that the stored text equals the key, and value_ is not changed afterwards.
    if (interned_)
        LeaveExpressionInternList(ExpressionInternKind::StringLiteral, this, HashExpressionText(value_.GetText()));
}

bool StringLiteral::AppendDescriptionPart(WideString& out, int32_t)
{
    // Quoting goes to a separate string, so out is not touched when quoting fails.
    WideString quoted;
    return QuoteExpressionString(value_.GetText(), quoted) && out.Append(quoted);
}

ExpressionNodeRef NumberLiteral::LookupOrCreate(int32_t value)
{
    const uint32_t hash = HashNumber(value);
    ExpressionInternList& list = GetExpressionInternList(ExpressionInternKind::NumberLiteral);
    // Same course as for strings, with the number itself as the key.
    ExpressionNode* found = list.Find(hash, [value](ExpressionNode* node) { return node->GetNumber() == value; });
    if (found)
        return ExpressionNodeRef(found);

    auto* literal = new (std::nothrow) NumberLiteral();
    if (!literal)
        return ExpressionNodeRef();
    ExpressionNodeRef ref = ExpressionNodeRef::Adopt(literal);
    literal->value_.SetNumber(value);
    // The decimal text of a number has at least one digit, so an empty one means failure.
    if (StrIsEmpty(literal->value_.GetText()))
        return ExpressionNodeRef();  // no memory for the decimal text
    if (!list.Add(literal, hash))
        return ExpressionNodeRef();
    literal->interned_ = true;
    return ref;
}

NumberLiteral::~NumberLiteral()
{
    if (interned_)
        LeaveExpressionInternList(ExpressionInternKind::NumberLiteral, this, HashNumber(value_.GetNumber()));
}

bool NumberLiteral::AppendDescriptionPart(WideString& out, int32_t)
{
    return out.Append(value_.GetText());
}

}  // namespace tesk
