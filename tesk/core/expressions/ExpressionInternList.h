#pragma once

// The process-wide lists through which equal literals and operator nodes are
// shared: a lookup finds the node already built for the same key. Each list
// is a hash table of the live nodes of one class, so a lookup costs the same
// however many nodes exist. The lists do not own their nodes: a node enters
// its list when it is built and leaves it when it is destroyed.

#include <cstdint>

namespace tesk {

class ExpressionNode;

class ExpressionInternList {
public:
    ExpressionInternList() = default;
    ExpressionInternList(const ExpressionInternList&) = delete;
    ExpressionInternList& operator=(const ExpressionInternList&) = delete;
    ~ExpressionInternList() { FreeStorage(); }

    int32_t GetCount() const { return count_; }

    // The node of this hash for which match(node) holds, or null.
    template <class Match>
    ExpressionNode* Find(uint32_t hash, const Match& match) const
    {
        if (count_ == 0)
            return nullptr;
        for (uint32_t at = hash & mask_; slots_[at].node; at = (at + 1) & mask_) {
            if (slots_[at].hash == hash && match(slots_[at].node))
                return slots_[at].node;
        }
        return nullptr;
    }

    // False when memory runs out.
    bool Add(ExpressionNode* node, uint32_t hash);
    // Nothing when the node is not in the list.
    void Remove(ExpressionNode* node, uint32_t hash);
    void FreeStorage();

private:
    struct Slot {
        ExpressionNode* node;
        uint32_t hash;
    };

    bool Grow();

    Slot* slots_ = nullptr;
    uint32_t mask_ = 0;  // slot count - 1; the slot count is a power of two
    int32_t count_ = 0;
};

enum class ExpressionInternKind {
    StringLiteral,
    NumberLiteral,
    BinaryOperator,
    UnaryOperator,
    FunctionCall,
    QuestionMark,
};

// The six lists, each built on first use.
ExpressionInternList& GetExpressionInternList(ExpressionInternKind kind);
// Removal builds no list: after the exit clean-up there is nothing to leave.
void LeaveExpressionInternList(ExpressionInternKind kind, ExpressionNode* node, uint32_t hash);
ExpressionInternList& GetStringLiteralInternList();
ExpressionInternList& GetNumberLiteralInternList();
ExpressionInternList& GetBinaryOperatorInternList();
ExpressionInternList& GetUnaryOperatorInternList();
ExpressionInternList& GetFunctionCallInternList();
ExpressionInternList& GetQuestionMarkInternList();

// Hash building blocks for the lookup keys.
uint32_t HashExpressionText(const wchar_t* text);
uint32_t HashExpressionCombine(uint32_t seed, uint32_t value);
uint32_t HashExpressionPointer(uint32_t seed, const void* pointer);

}  // namespace tesk
