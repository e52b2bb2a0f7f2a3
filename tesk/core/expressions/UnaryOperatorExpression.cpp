/*
 * Evaluates logical not and negation of one operand, with one shared node for an operator and
 * operand pair. LookupOrCreate finds that node in the intern list or makes and adds it; the
 * constructor computes the first value before it registers as the operand's listener. The
 * destructor takes the node out of the list and off the operand.
 */
#include "tesk/core/expressions/UnaryOperatorExpression.h"

#include "tesk/core/expressions/ExpressionInternList.h"
#include "tesk/core/expressions/ExpressionTrace.h"

#include <new>

namespace tesk {

namespace {

uint32_t HashKey(UnaryOperatorKind kind, const ExpressionNode* operand)
{
    return HashExpressionPointer(HashExpressionCombine(0x554E4152u, kind), operand);
}

}  // namespace

const wchar_t* GetUnaryOperatorText(UnaryOperatorKind kind)
{
    switch (kind) {
    case UnaryOperatorNot:
        return L"!";
    case UnaryOperatorNegate:
        return L"-";
    }
    return nullptr;
}

ExpressionNodeRef UnaryOperatorExpression::LookupOrCreate(UnaryOperatorKind kind, ExpressionNode* operand)
{
    if (!operand)
        return ExpressionNodeRef();
    const uint32_t hash = HashKey(kind, operand);
    ExpressionInternList& list = GetExpressionInternList(ExpressionInternKind::UnaryOperator);
    ExpressionNode* found = list.Find(hash, [=](ExpressionNode* node) {
        auto* candidate = static_cast<UnaryOperatorExpression*>(node);
        // The operator is part of the match, so !a and -a stay apart.
        return candidate->operator_ == kind && candidate->operand_.Get() == operand;
    });
    if (found)
        return ExpressionNodeRef(found);

    auto* node = new (std::nothrow) UnaryOperatorExpression(kind, operand);
    if (!node)
        return ExpressionNodeRef();
    ExpressionNodeRef ref = ExpressionNodeRef::Adopt(node);
    if (!list.Add(node, hash))
        return ExpressionNodeRef();
    // Stays false when Add fails, so the destructor that runs as ref is dropped does not try to
    // leave a list the node did not join.
    node->interned_ = true;
    return ref;
}

UnaryOperatorExpression::UnaryOperatorExpression(UnaryOperatorKind kind, ExpressionNode* operand)
    : operator_(kind), operand_(operand)
{
    ExpressionTrace(this, L"UnaryOperatorExpression created.");
    Recompute();
    operand->AddListener(this);
}

UnaryOperatorExpression::~UnaryOperatorExpression()
{
    ExpressionTrace(this, L"UnaryOperatorExpression destroyed.");
    // operand_ is still held here, so the key is the one the node was added under.
    if (interned_)
        LeaveExpressionInternList(ExpressionInternKind::UnaryOperator, this, HashKey(operator_, operand_.Get()));
    operand_->RemoveListener(this);
}

ExpressionNodeRef UnaryOperatorExpression::Rebuild(ExpressionNode* const* inputs, IExpressionContext*)
{
    return LookupOrCreate(operator_, inputs[0]);
}

bool UnaryOperatorExpression::AppendDescriptionPart(WideString& out, int32_t part)
{
    // The operator stands before its operand, so part 0 writes it and other parts add nothing yet
    // report success.
    return part == 0 ? out.Append(GetUnaryOperatorText(operator_)) : true;
}

bool UnaryOperatorExpression::Recompute()
{
    ExpressionNode* operand = operand_.Get();
    switch (operator_) {
    case UnaryOperatorNot:
        return CachedValue().SetBoolean(!operand->GetBoolean());
    case UnaryOperatorNegate:
        if (operand->IsNaN())
            return CachedValue().SetNaN();
        // Unsigned subtraction wraps where signed negation would overflow: 5 gives -5, and
        // -2147483648, which has no positive counterpart, gives itself.
        return CachedValue().SetNumber(static_cast<int32_t>(0u - static_cast<uint32_t>(operand->GetNumber())));
    }
    return false;
}

}  // namespace tesk
