#include "tesk/core/expressions/ExpressionChangeQueue.h"

#include "tesk/core/expressions/MutableExpressionNode.h"

namespace tesk {

bool ExpressionChangeQueue::Push(MutableExpressionNode* source)
{
    // Starting the change adds at most one group: room for it is taken now,
    // so that starting cannot fail.
    const int32_t index = changes_.GetCount();
    if (!changes_.Reserve(index + 1) || !groups_.Reserve(index + 1))
        return false;
    Change change {source, running_, 0, index, 1, -1};
    if (running_ >= 0) {
        Change& cause = changes_[running_];
        const Change& up = changes_[cause.jump];
        const Change& upUp = changes_[up.jump];
        change.depth = cause.depth + 1;
        // Skew-binary jumps: two equal spans above the cause make one that
        // spans both.
        change.jump = cause.depth - up.depth == up.depth - upUp.depth ? up.jump : running_;
        ++cause.pending;
    }
    changes_.Push(change);
    source->Retain();
    return true;
}

void ExpressionChangeQueue::Start(int32_t index)
{
    running_ = index;
    Change& change = changes_[index];
    int32_t& deepest = change.source->changeGroup_;
    if (deepest >= 0 && groups_[deepest].depth == change.depth) {
        ++groups_[deepest].live;
    } else {
        // Changes start deepest last, so the new group is the node's deepest.
        groups_.Push({change.depth, 1, deepest, -1});
        deepest = groups_.GetCount() - 1;
    }
    change.group = deepest;
}

void ExpressionChangeQueue::Finish(int32_t index)
{
    running_ = -1;  // the answers it was given go with it
    // The change and every cause left with nothing to pass on are done.
    for (int32_t at = index; at >= 0;) {
        Change& change = changes_[at];
        if (--change.pending > 0)
            return;
        if (change.group >= 0)
            --groups_[change.group].live;
        at = change.cause;
    }
}

bool ExpressionChangeQueue::HasChangeOnChainOfCauses(MutableExpressionNode* node)
{
    if (running_ < 0)
        return false;
    int32_t& first = node->changeGroup_;
    if (first >= 0 && groups_[first].answered >> 1 == running_)
        return (groups_[first].answered & 1) != 0;
    // The groups go up the chain depth by depth, and so does the search.
    bool found = false;
    int32_t at = running_;
    for (int32_t* link = &first; *link >= 0;) {
        Group& group = groups_[*link];
        if (group.live == 0) {
            *link = group.next;  // done with for good
            continue;
        }
        at = AncestorAtDepth(at, group.depth);
        if (changes_[at].source == node) {
            found = true;
            break;
        }
        link = &group.next;
    }
    // What is left of the first group is live until the running change
    // finishes, and so is the answer.
    if (first >= 0)
        groups_[first].answered = 2 * running_ + (found ? 1 : 0);
    return found;
}

void ExpressionChangeQueue::Clear()
{
    for (int32_t i = 0; i < changes_.GetCount(); ++i) {
        MutableExpressionNode* source = changes_[i].source;
        source->changeGroup_ = -1;
        source->Release();
    }
    changes_.Truncate(0);
    groups_.Truncate(0);
    if (changes_.GetCapacity() > kKeptCapacity)
        changes_.FreeStorage();
    if (groups_.GetCapacity() > kKeptCapacity)
        groups_.FreeStorage();
    running_ = -1;
}

int32_t ExpressionChangeQueue::AncestorAtDepth(int32_t change, int32_t depth) const
{
    int32_t at = change;
    while (changes_[at].depth > depth) {
        const Change& here = changes_[at];
        at = changes_[here.jump].depth >= depth ? here.jump : here.cause;
    }
    return at;
}

}  // namespace tesk
