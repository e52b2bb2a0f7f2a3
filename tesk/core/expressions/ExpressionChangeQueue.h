#pragma once

// The changes one propagation passes on, in the order they came, each with
// its cause: the change that was running when it came. A change is still
// being passed on while it waits or runs, or while a change it caused,
// directly or through others, does. The queue answers whether a node has a
// change on the chain of causes of the running change, which tells a change
// that comes round in a circle from one that merely reaches a property
// changed elsewhere.
//
// The answer costs about the same for any shape. Changes run in the order
// they came, so several long chains fed by one change run alternately: a
// count kept along the running change's chain of causes and moved from one
// running change to the next would walk up to their shared cause each time.
// Instead each change keeps its depth and, besides its cause, a longer link
// up its chain (skew-binary jumps: the cause at any depth is a few steps
// away), and each node's changes that have started and are still being
// passed on are kept in groups by depth, deepest first, reached from the
// node. A node has a change on the chain of causes exactly when, at the
// depth of one of its groups, the chain's change is a change of that node;
// a node without such a group, which is every node of a chain that does not
// come round, is answered at once. The node holds the index of its first
// group, so one queue at a time may hold its changes: propagation has one.
//
// A node with many groups (a property written again and again while the
// long chains its earlier changes fed still run) would cost a walk over all
// of them at every test. Nothing starts or finishes while a change runs, so
// the answer for a node cannot change until the next one starts: the node's
// first group keeps the answer it gave the running change, and the node's
// next test in that change is answered from there.
//
// Emptying the queue keeps its storage for the next pass unless a pass grew
// it past kKeptCapacity changes: a propagation of a million changes would
// otherwise hold tens of megabytes for the life of the process. The bound is
// high enough for chains of tens of thousands of bindings, changed again and
// again, to keep theirs: storage given back is new memory to the next pass,
// and growing into it again cost such a change a quarter more.

#include "tesk/core/runtime/GrowableArray.h"

#include <cstdint>

namespace tesk {

class MutableExpressionNode;

class ExpressionChangeQueue {
public:
    ExpressionChangeQueue() = default;
    ExpressionChangeQueue(const ExpressionChangeQueue&) = delete;
    ExpressionChangeQueue& operator=(const ExpressionChangeQueue&) = delete;
    ~ExpressionChangeQueue() { Clear(); }

    // Storage for more changes than this is freed when the queue is emptied
    // (about 6 MB in the 64-bit build).
    static constexpr int32_t kKeptCapacity = 131072;

    int32_t GetCount() const { return changes_.GetCount(); }
    // How many changes, and how many groups of changes, the storage has room
    // for: two arrays, each kept or freed by its own size.
    int32_t GetChangeCapacity() const { return changes_.GetCapacity(); }
    int32_t GetGroupCapacity() const { return groups_.GetCapacity(); }
    MutableExpressionNode* GetSource(int32_t index) const { return changes_[index].source; }

    // Appends a change of the node, caused by the running change (by none
    // while none runs), and holds a reference on the node. False when memory
    // runs out; nothing is added then.
    bool Push(MutableExpressionNode* source);

    // The change at the index runs now; Finish says its passes are done, and
    // none runs until the next starts. Changes start in the order they came,
    // each after the one before finished.
    void Start(int32_t index);
    void Finish(int32_t index);

    // Whether the node has a change on the chain of causes of the running
    // change, the running change included.
    bool HasChangeOnChainOfCauses(MutableExpressionNode* node);

    // Empties the queue, releasing the nodes; storage grown past
    // kKeptCapacity changes is freed.
    void Clear();

private:
    struct Change {
        MutableExpressionNode* source;  // holds a reference
        int32_t cause;                  // -1 for none
        int32_t depth;                  // number of causes above it
        int32_t jump;                   // a cause further up; itself for a change without cause
        int32_t pending;                // 1 until it finishes, plus its changes still being passed on
        int32_t group;                  // -1 until it starts
    };
    // The changes of one node at one depth that have started.
    struct Group {
        int32_t depth;
        int32_t live;      // how many are still being passed on
        int32_t next;      // the node's group above, -1 for none
        int32_t answered;  // in the node's first group: 2 * the running change whose test
                           // of the node it answered last, + 1 for yes; -1 for none
    };

    int32_t AncestorAtDepth(int32_t change, int32_t depth) const;

    GrowableArray<Change> changes_;
    GrowableArray<Group> groups_;
    int32_t running_ = -1;
};

}  // namespace tesk
