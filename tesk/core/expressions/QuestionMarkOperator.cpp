/*
 * Builds and evaluates the conditional node, sharing one node among equal uses. LookupOrCreate
 * searches the intern list for a node with the same three inputs and creates one if none is found.
 * A new node computes its value, then listens to its inputs; Recompute copies the chosen branch.
 * The destructor undoes both the interning and the listening.
 */
#include "tesk/core/expressions/QuestionMarkOperator.h"

#include "tesk/core/expressions/ExpressionInternList.h"
#include "tesk/core/expressions/ExpressionTrace.h"

#include <new>

namespace tesk {

namespace {

// Lookup and destructor must pass the same inputs in the same order, or a node could not be found
// under the hash it was added with.
uint32_t HashKey(const ExpressionNode* condition, const ExpressionNode* thenBranch, const ExpressionNode* elseBranch)
{
    return HashExpressionPointer(
        HashExpressionPointer(HashExpressionPointer(0x51554553u, condition), thenBranch), elseBranch);
}

}  // namespace

ExpressionNodeRef QuestionMarkOperator::LookupOrCreate(
    ExpressionNode* condition, ExpressionNode* thenBranch, ExpressionNode* elseBranch)
{
    if (!condition || !thenBranch || !elseBranch)
        return ExpressionNodeRef();
    const uint32_t hash = HashKey(condition, thenBranch, elseBranch);
    ExpressionInternList& list = GetExpressionInternList(ExpressionInternKind::QuestionMark);
    // Inputs match by identity, not by value: two conditions that are both true remain separate
    // nodes.
    ExpressionNode* found = list.Find(hash, [=](ExpressionNode* node) {
        auto* candidate = static_cast<QuestionMarkOperator*>(node);
        return candidate->condition_.Get() == condition && candidate->then_.Get() == thenBranch &&
            candidate->else_.Get() == elseBranch;
    });
    if (found)
        return ExpressionNodeRef(found);

    auto* node = new (std::nothrow) QuestionMarkOperator(condition, thenBranch, elseBranch);
    if (!node)
        return ExpressionNodeRef();
    ExpressionNodeRef ref = ExpressionNodeRef::Adopt(node);
    if (!list.Add(node, hash))
        return ExpressionNodeRef();
    // Set only after Add succeeds: if Add fails, dropping ref destroys the node, and its
    // destructor must not try to leave the list.
    node->interned_ = true;
    return ref;
}

QuestionMarkOperator::QuestionMarkOperator(
    ExpressionNode* condition, ExpressionNode* thenBranch, ExpressionNode* elseBranch)
    : condition_(condition), then_(thenBranch), else_(elseBranch)
{
    ExpressionTrace(this, L"QuestionMarkOperator created.");
    Recompute();
    // Both branches are listened to, read or not, so each stays current.
    condition->AddListener(this);
    thenBranch->AddListener(this);
    // When both branches are the same MutableExpressionNode, this call returns false and adds no
    // second registration; the destructor's second removal likewise does nothing.
    elseBranch->AddListener(this);
}

QuestionMarkOperator::~QuestionMarkOperator()
{
    ExpressionTrace(this, L"QuestionMarkOperator destroyed.");
    if (interned_)
        LeaveExpressionInternList(
            ExpressionInternKind::QuestionMark, this, HashKey(condition_.Get(), then_.Get(), else_.Get()));
    condition_->RemoveListener(this);
    then_->RemoveListener(this);
    else_->RemoveListener(this);
}

ExpressionNode* QuestionMarkOperator::GetInput(int32_t index) const
{
    return index == 0 ? condition_.Get() : index == 1 ? then_.Get() : else_.Get();
}

ExpressionNodeRef QuestionMarkOperator::Rebuild(ExpressionNode* const* inputs, IExpressionContext*)
{
    return LookupOrCreate(inputs[0], inputs[1], inputs[2]);
}

bool QuestionMarkOperator::AppendDescriptionPart(WideString& out, int32_t part)
{
    static const wchar_t* const parts[] = {L"(", L" ? ", L" : ", L")"};
    // Parts 0 to 3 go around the inputs, as in "(a ? b : c)"; a part out of range gives the
    // closing bracket.
    return out.Append(parts[part < 0 || part > 3 ? 3 : part]);
}

bool QuestionMarkOperator::Recompute()
{
    return CachedValue().CopyFrom(condition_->GetBoolean() ? then_.Get() : else_.Get());
}

}  // namespace tesk
