/*
 * Expression node for an operator with two operands, shared through an intern list. LookupOrCreate
 * returns the existing node for the same operator and operand objects, or builds and registers a
 * new one. A node computes its value on construction, then listens to both operands; Recompute
 * reads their current values and writes the cached one. The destructor undoes both the interning
 * and the listening.
 */
#include "tesk/core/expressions/BinaryOperatorExpression.h"

#include "tesk/core/expressions/ExpressionInternList.h"
#include "tesk/core/expressions/ExpressionTrace.h"

#include <new>

namespace tesk {

namespace {

uint32_t HashKey(BinaryOperatorKind kind, const ExpressionNode* left, const ExpressionNode* right)
{
    // The operands are hashed in sequence, each result seeding the next. The destructor must
    // arrive at the same hash to find the entry.
    return HashExpressionPointer(HashExpressionPointer(HashExpressionCombine(0x42494E41u, kind), left), right);
}

int32_t Wrap(uint32_t bits)
{
    return static_cast<int32_t>(bits);
}

}  // namespace

const wchar_t* GetBinaryOperatorText(BinaryOperatorKind kind)
{
    // Indexed by the operator's value, so the order must match BinaryOperatorKind.
    static const wchar_t* const texts[] = {
        L"+", L"-", L"*", L"/", L"%", L"==", L"!=", L"<", L"<=", L">", L">=", L"and", L"or"};
    return kind >= 0 && kind < static_cast<int32_t>(sizeof(texts) / sizeof(texts[0])) ? texts[kind] : nullptr;
}

ExpressionNodeRef BinaryOperatorExpression::LookupOrCreate(
    BinaryOperatorKind kind, ExpressionNode* left, ExpressionNode* right)
{
    if (!left || !right)
        return ExpressionNodeRef();
    const uint32_t hash = HashKey(kind, left, right);
    ExpressionInternList& list = GetExpressionInternList(ExpressionInternKind::BinaryOperator);
    // Operands are compared by identity, not by content: two equal but separate operand objects
    // lead to separate nodes.
    ExpressionNode* found = list.Find(hash, [=](ExpressionNode* node) {
        auto* candidate = static_cast<BinaryOperatorExpression*>(node);
        return candidate->operator_ == kind && candidate->left_.Get() == left && candidate->right_.Get() == right;
    });
    if (found)
        return ExpressionNodeRef(found);

    auto* node = new (std::nothrow) BinaryOperatorExpression(kind, left, right);
    if (!node)
        return ExpressionNodeRef();
    ExpressionNodeRef ref = ExpressionNodeRef::Adopt(node);
    // On failure ref lets go of the node. interned_ is still false then, so the destructor does
    // not try to leave a list the node never joined.
    if (!list.Add(node, hash))
        return ExpressionNodeRef();
    node->interned_ = true;
    return ref;
}

BinaryOperatorExpression::BinaryOperatorExpression(BinaryOperatorKind kind, ExpressionNode* left, ExpressionNode* right)
    : operator_(kind), left_(left), right_(right)
{
    ExpressionTrace(this, L"BinaryOperatorExpression created.");
    // Computed before listening, so the node has a value as soon as it exists.
    Recompute();
    // Constant operands refuse and hold no registration.
    left->AddListener(this);
    right->AddListener(this);
}

BinaryOperatorExpression::~BinaryOperatorExpression()
{
    ExpressionTrace(this, L"BinaryOperatorExpression destroyed.");
    // The operand references are members and outlive this body, so the key can still be rebuilt
    // from them.
    if (interned_)
        LeaveExpressionInternList(
            ExpressionInternKind::BinaryOperator, this, HashKey(operator_, left_.Get(), right_.Get()));
    left_->RemoveListener(this);
    right_->RemoveListener(this);
}

ExpressionNodeRef BinaryOperatorExpression::Rebuild(ExpressionNode* const* inputs, IExpressionContext*)
{
    // The operator is kept and the inputs are taken as left, then right. The result may be an
    // already interned node.
    return LookupOrCreate(operator_, inputs[0], inputs[1]);
}

bool BinaryOperatorExpression::AppendDescriptionPart(WideString& out, int32_t part)
{
    // The pieces before, between and after the operands, as in "(1 + 2)". The brackets keep nested
    // operators unambiguous.
    switch (part) {
    case 0:
        return out.Append(L"(");
    case 1:
        return out.Append(L" ") && out.Append(GetBinaryOperatorText(operator_)) && out.Append(L" ");
    default:
        return out.Append(L")");
    }
}

bool BinaryOperatorExpression::Recompute()
{
    ExpressionNode* l = left_.Get();
    ExpressionNode* r = right_.Get();
    ExpressionValue& value = CachedValue();
    switch (operator_) {
    case BinaryOperatorAdd:
    case BinaryOperatorSubtract:
    case BinaryOperatorMultiply: {
        if (l->IsNaN() || r->IsNaN())
            return value.SetNaN();
        // Signed overflow is undefined in C++, so the sum is done unsigned and wraps: 2147483647 +
        // 1 gives -2147483648.
        const auto a = static_cast<uint32_t>(l->GetNumber());
        const auto b = static_cast<uint32_t>(r->GetNumber());
        const uint32_t result = operator_ == BinaryOperatorAdd ? a + b
            : operator_ == BinaryOperatorSubtract              ? a - b
                                                               : a * b;
        return value.SetNumber(Wrap(result));
    }
    case BinaryOperatorDivide:
    case BinaryOperatorModulo: {
        const int32_t divisor = r->GetNumber();
        // A zero divisor gives NaN, for the remainder too.
        if (divisor == 0 || l->IsNaN() || r->IsNaN())
            return value.SetNaN();
        const int32_t dividend = l->GetNumber();
        // INT32_MIN / -1 traps on x86: division by -1 is negation, wrapping,
        // and leaves no remainder.
        if (divisor == -1)
            return value.SetNumber(operator_ == BinaryOperatorDivide ? Wrap(0u - static_cast<uint32_t>(dividend)) : 0);
        // Both round toward zero: -7 / 2 is -3 and -7 % 2 is -1.
        return value.SetNumber(operator_ == BinaryOperatorDivide ? dividend / divisor : dividend % divisor);
    }
    case BinaryOperatorEqual:
        return value.SetBoolean(ExpressionValuesEqual(ExpressionValueView::Of(l), ExpressionValueView::Of(r)));
    case BinaryOperatorNotEqual:
        return value.SetBoolean(!ExpressionValuesEqual(ExpressionValueView::Of(l), ExpressionValueView::Of(r)));
    case BinaryOperatorLess:
        // A result of 1 means the first operand is less. "l <= r" is asked as "r is not less than
        // l", so 3 <= 3 holds. Testing for exactly 0 or 1 makes all four comparisons false on any
        // other result.
        return value.SetBoolean(CompareExpressionValues(ExpressionValueView::Of(l), ExpressionValueView::Of(r)) == 1);
    case BinaryOperatorLessOrEqual:
        return value.SetBoolean(CompareExpressionValues(ExpressionValueView::Of(r), ExpressionValueView::Of(l)) == 0);
    case BinaryOperatorGreater:
        return value.SetBoolean(CompareExpressionValues(ExpressionValueView::Of(r), ExpressionValueView::Of(l)) == 1);
    case BinaryOperatorGreaterOrEqual:
        return value.SetBoolean(CompareExpressionValues(ExpressionValueView::Of(l), ExpressionValueView::Of(r)) == 0);
    case BinaryOperatorAnd:
        // The result is one of the operands, not a boolean made from them: "true and 5" gives 5,
        // as does "false or 5".
        return value.CopyFrom(l->GetBoolean() ? r : l);
    case BinaryOperatorOr:
        return value.CopyFrom(l->GetBoolean() ? l : r);
    }
    // Reached only by a value outside the listed operators.
    return value.SetUndefined();
}

}  // namespace tesk
