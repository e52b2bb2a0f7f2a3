/*
 * Creates function call nodes so that one function id with the same argument objects yields one
 * shared node. Creation validates the input, searches the intern list, and only on a miss builds a
 * node, stores and listens to its arguments, adds it to the list and computes its first value. The
 * destructor takes the node out of the list and stops listening.
 */
#include "tesk/core/expressions/FunctionCallExpression.h"

#include "tesk/core/expressions/ExpressionFunctionTable.h"
#include "tesk/core/expressions/ExpressionInternList.h"
#include "tesk/core/expressions/ExpressionTrace.h"

#include <new>

namespace tesk {

namespace {

// A null entry means that no class is installed, and creation then falls back to CreateBase().
FunctionCallExpression::Factory g_factories[kExpressionFunctionCount];

// Hashes argument addresses, not their contents. Creation and destruction must arrive at the same
// key, so the id and the argument list must stay fixed while a node is interned.
uint32_t HashKey(int32_t functionId, ExpressionNode* const* arguments, int32_t count)
{
    uint32_t hash = HashExpressionCombine(HashExpressionCombine(0x46554E43u, functionId), count);
    for (int32_t i = 0; i < count; ++i)
        hash = HashExpressionPointer(hash, arguments[i]);
    return hash;
}

}  // namespace

FunctionCallExpression::FunctionCallExpression(int32_t functionId) : functionId_(functionId) {}

FunctionCallExpression::~FunctionCallExpression()
{
    ExpressionTrace(this, L"FunctionCallExpression destroyed.");
    // Set only after the list accepted the node, so a node dropped halfway through creation does
    // not try to leave a list it never joined.
    if (interned_) {
        LeaveExpressionInternList(ExpressionInternKind::FunctionCall, this,
            HashKey(functionId_, arguments_.GetItems(), arguments_.GetCount()));
    }
    for (int32_t i = 0; i < arguments_.GetCount(); ++i)
        arguments_.At(i)->RemoveListener(this);
}

FunctionCallExpression* FunctionCallExpression::CreateBase(int32_t functionId)
{
    return new (std::nothrow) FunctionCallExpression(functionId);
}

bool FunctionCallExpression::SetFactory(int32_t functionId, Factory factory)
{
    // This lookup is also what keeps the index into g_factories within range.
    if (!GetExpressionFunctionEntry(functionId))
        return false;
    g_factories[functionId] = factory;
    return true;
}

ExpressionNodeRef FunctionCallExpression::Rebuild(ExpressionNode* const* inputs, IExpressionContext*)
{
    // The inputs must be as many as the present arguments. Since this goes through interning, the
    // result may be an existing node, even this one when the inputs are unchanged.
    return CreateFunctionCallExpression(functionId_, inputs, arguments_.GetCount());
}

bool FunctionCallExpression::AppendDescriptionPart(WideString& out, int32_t part)
{
    // Part i is the text before argument i, and part count closes the call. Two arguments give
    // "Name(", ", " and ")"; with none, part 0 writes both "Name(" and ")".
    const int32_t count = arguments_.GetCount();
    if (part == 0) {
        const ExpressionFunctionEntry* entry = GetExpressionFunctionEntry(functionId_);
        if (!out.Append(entry ? entry->name : L"") || !out.Append(L"("))
            return false;
    } else if (part < count && !out.Append(L", ")) {
        return false;
    }
    return part == count ? out.Append(L")") : true;
}

ExpressionNodeRef CreateFunctionCallExpression(int32_t functionId, ExpressionNode* const* arguments, int32_t count)
{
    if (!GetExpressionFunctionEntry(functionId) || count < 0 || (count > 0 && !arguments))
        return ExpressionNodeRef();
    for (int32_t i = 0; i < count; ++i) {
        if (!arguments[i])
            return ExpressionNodeRef();
    }
    const uint32_t hash = HashKey(functionId, arguments, count);
    ExpressionInternList& list = GetExpressionInternList(ExpressionInternKind::FunctionCall);
    // Different keys can share a hash, so the id, the count and each argument pointer are compared
    // too. Equal but distinct argument objects make distinct calls.
    ExpressionNode* found = list.Find(hash, [=](ExpressionNode* node) {
        auto* candidate = static_cast<FunctionCallExpression*>(node);
        if (candidate->functionId_ != functionId || candidate->arguments_.GetCount() != count)
            return false;
        for (int32_t i = 0; i < count; ++i) {
            if (candidate->arguments_.At(i) != arguments[i])
                return false;
        }
        return true;
    });
    if (found)
        return ExpressionNodeRef(found);

    const FunctionCallExpression::Factory factory = g_factories[functionId];
    FunctionCallExpression* node = factory ? factory(functionId) : FunctionCallExpression::CreateBase(functionId);
    if (!node)
        return ExpressionNodeRef();
    // From here on ref holds the node, so the early returns below release it.
    ExpressionNodeRef ref = ExpressionNodeRef::Adopt(node);
    for (int32_t i = 0; i < count; ++i) {
        if (!node->arguments_.Append(arguments[i]))
            return ExpressionNodeRef();
    }
    // An argument passed twice is listened to twice, matching the destructor, which removes one
    // listener per entry.
    for (int32_t i = 0; i < count; ++i)
        arguments[i]->AddListener(node);
    if (!list.Add(node, hash))
        return ExpressionNodeRef();
    node->interned_ = true;
    // Runs before Recompute(), so that a function's own members are ready when its first value is
    // computed.
    node->InitializeFunction();
    node->Recompute();
    ExpressionTrace(node, L"FunctionCallExpression created.");
    return ref;
}

}  // namespace tesk
