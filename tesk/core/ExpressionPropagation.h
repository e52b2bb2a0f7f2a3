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
void PropagateValueChange(MutableExpressionNode* source);

// How many waiting changes one propagation runs after its own, at most.
constexpr int kMaxQueuedPropagations = 10000;

}  // namespace tesk
