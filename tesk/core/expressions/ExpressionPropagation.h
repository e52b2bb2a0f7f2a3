#pragma once

// Change propagation through the expression graph in three passes: mark every
// dependent invalid, recompute and notify the dependents whose value changed,
// then mark them all valid again. Each pass copies a node's listeners before
// calling them and holds a reference on each until the pass is done, so
// listeners registered or removed meanwhile do not change who is called and
// none is called after it is freed. The passes walk the graph on a work stack,
// not on the machine stack, in the same depth-first order a recursive walk
// would take.

namespace tesk {

class MutableExpressionNode;

// Pass 1, 2 and 3 over the listeners of one node.
void MarkListenersInvalid(MutableExpressionNode* node);
void NotifyListenersValueChanged(MutableExpressionNode* node);
void MarkListenersValid(MutableExpressionNode* node);

// The three passes, started by a source whose value changed. A change started
// by a listener while a propagation runs waits for it to finish, then runs.
// A waiting change of a node whose earlier change is still being passed on
// (it lies on the new change's chain of causes) has come round in a circle:
// circles may go round until they settle, but only so often.
void PropagateValueChange(MutableExpressionNode* source);

// How many changes that come round in a circle one propagation passes on; it
// drops the ones after, and says so on the debugger output. Changes that form
// no circle are never dropped, however long the chain.
constexpr int kMaxQueuedPropagations = 10000;

}  // namespace tesk
