/*
 * Evaluates a condition text to a single number or string. EvaluateConditionExpression cuts the
 * text into tokens by character class and feeds each operand or operator to a Converter, which
 * reorders them into postfix; Evaluate then runs that list over a value stack. Errors come back as
 * ConditionResult codes, and the caller's result is written only on ConditionOk. Identifiers are
 * left to the caller's lookup, which also decides how many characters a name takes.
 */
#include "UtilLib/ConfigCondition.h"

#include <array>
#include <climits>
#include <cwchar>
#include <cwctype>
#include <vector>

namespace utillib {

namespace {

struct OperatorInfo {
    const wchar_t* name;
    ConditionOp op;
    // Higher binds tighter. The 10 of the parentheses is never compared, as Converter::Add handles
    // both of them before it looks at precedences.
    int32_t precedence;
};

// "and" binds looser than "&&": stored configuration files depend on it.
const OperatorInfo kOperators[] = {
    {L"(", CondOpOpen, 10},
    {L")", CondOpClose, 10},
    {L"not", CondOpNot, 9},
    {L"!", CondOpNot, 9},
    {L"*", CondOpMultiply, 8},
    {L"/", CondOpDivide, 8},
    {L"+", CondOpAdd, 7},
    {L"-", CondOpSubtract, 7},
    {L"<", CondOpLess, 6},
    {L">", CondOpGreater, 6},
    {L"<=", CondOpLessEqual, 6},
    {L">=", CondOpGreaterEqual, 6},
    {L"==", CondOpEqual, 5},
    {L"!=", CondOpNotEqual, 5},
    {L"&&", CondOpAnd, 4},
    {L"and", CondOpAnd, 3},
    {L"||", CondOpOr, 2},
    {L"or", CondOpOr, 2},
};

struct Keyword {
    const wchar_t* name;
    int32_t value;
};
// Matched as prefixes of a word, first match wins. No entry is a prefix of another, so their order
// does not matter yet; a new entry that begins with an existing one would have to stand before it.
const Keyword kKeywords[] = {
    {L"false", 0}, {L"true", 1}, {L"debug", 0}, {L"release", 1}, {L"alpha", 1}, {L"beta", 0}, {L"ship", 1}};

enum class CharClass { Space, Digit, Quote, Punct, Word };

CharClass ClassifyCharacter(wchar_t c)
{
    if (std::iswspace(c))
        return CharClass::Space;
    if (std::iswdigit(c))
        return CharClass::Digit;
    // Quotes are punctuation to iswpunct as well, so they have to be picked out before that test.
    if (c == L'\'' || c == L'"')
        return CharClass::Quote;
    if (std::iswpunct(c))
        return CharClass::Punct;
    return CharClass::Word;
}

CharClass ClassOf(wchar_t c)
{
    // The runtime's answers for ASCII, asked once: a file's conditions are
    // read character by character, thousands of them.
    static const std::array<CharClass, 0x80> kAscii = [] {
        std::array<CharClass, 0x80> classes {};
        for (wchar_t i = 0; i < 0x80; ++i)
            classes[i] = ClassifyCharacter(i);
        return classes;
    }();
    // wchar_t is unsigned on Windows, so this one bound keeps the index inside the table.
    return c < 0x80 ? kAscii[c] : ClassifyCharacter(c);
}

// The first `length` characters of `a` and `b` are equal without regard to case.
bool PrefixEqualsNoCase(const wchar_t* a, const wchar_t* b, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        if (a[i] != b[i] && ConditionFoldCase(a[i]) != ConditionFoldCase(b[i]))
            return false;
    }
    return true;
}

bool EqualsNoCase(const wchar_t* a, size_t aLen, const wchar_t* b)
{
    // The token points into the condition and has no terminator of its own; equal lengths are
    // required first, so that "<" does not match "<=".
    return std::wcslen(b) == aLen && PrefixEqualsNoCase(a, b, aLen);
}

const OperatorInfo* FindOperator(const wchar_t* token, size_t length)
{
    for (const auto& op : kOperators)
        if (EqualsNoCase(token, length, op.name))
            return &op;
    return nullptr;
}

ConditionOperand MakeNumber(int32_t value)
{
    ConditionOperand o;
    o.kind = ConditionNumber;
    o.value = value;
    return o;
}

ConditionOperand MakeOperator(const OperatorInfo& info)
{
    ConditionOperand o;
    o.kind = ConditionOperator;
    o.op = info.op;
    o.name = info.name;
    o.precedence = info.precedence;
    return o;
}

// A list that keeps its first items inline: conditions are short, and
// allocating their lists took longer than evaluating them.
template <class T, size_t InlineCount>
class ShortList {
public:
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // With 8 inline items, index 7 is the last one in inline_ and index 8 is overflow_[0]. The
    // index is not checked against size_.
    T& operator[](size_t i) { return i < InlineCount ? inline_[i] : overflow_[i - InlineCount]; }
    const T& operator[](size_t i) const { return i < InlineCount ? inline_[i] : overflow_[i - InlineCount]; }
    T& back() { return (*this)[size_ - 1]; }

    void push_back(T item)
    {
        if (size_ < InlineCount)
            inline_[size_] = std::move(item);
        else
            overflow_.push_back(std::move(item));
        ++size_;
    }

    void pop_back()
    {
        // The list must not be empty, or size_ would wrap around. Going from 9 items to 8 drops
        // one from overflow_; below that the inline slot keeps its old item until a push
        // overwrites it.
        --size_;
        if (size_ >= InlineCount)
            overflow_.pop_back();
    }

private:
    std::array<T, InlineCount> inline_;
    std::vector<T> overflow_;
    size_t size_ = 0;
};

using OperandList = ShortList<ConditionOperand, 8>;

class Converter {
public:
    // Shunting-yard step for one token.
    ConditionResult Add(ConditionOperand token)
    {
        // Operands go straight to the output, so they keep their written order; only operators
        // wait on the stack.
        if (token.kind != ConditionOperator) {
            output_.push_back(std::move(token));
            return ConditionOk;
        }
        if (token.op == CondOpOpen) {
            stack_.push_back(std::move(token));
            ++openGroups_;
            return ConditionOk;
        }
        if (token.op == CondOpClose) {
            // The count equals the number of "(" entries on the stack, since precedence never
            // moves one out. Past this test the loop below is therefore sure to meet its "(",
            // which is dropped together with the ")".
            if (openGroups_ == 0)
                return ConditionUnmatchedClose;
            while (!stack_.empty()) {
                ConditionOperand top = std::move(stack_.back());
                stack_.pop_back();
                if (top.op == CondOpOpen)
                    break;
                output_.push_back(std::move(top));
            }
            --openGroups_;
            return ConditionOk;
        }
        // Only a strictly higher operator on top moves out, and only that one:
        // equal precedences therefore group to the right.
        if (!stack_.empty() && stack_.back().op != CondOpOpen && stack_.back().precedence > token.precedence) {
            // In "10 - 3 - 2" the second minus leaves the first in place, giving 10 - (3 - 2) = 9.
            // In "1 + 2 * 3 < 5" the "<" moves out the "*" but not the "+" beneath it, giving 1 +
            // (6 < 5) = 1.
            output_.push_back(std::move(stack_.back()));
            stack_.pop_back();
        }
        stack_.push_back(std::move(token));
        return ConditionOk;
    }

    // The postfix list.
    const OperandList& Finish()
    {
        // Whatever is still waiting follows the operands, innermost operator first. The returned
        // reference is to a member, so the converter has to live as long as the list is read.
        while (!stack_.empty()) {
            output_.push_back(std::move(stack_.back()));
            stack_.pop_back();
        }
        return output_;
    }

private:
    OperandList stack_;
    OperandList output_;
    int openGroups_ = 0;
};

// Operators are consumed by Evaluate rather than pushed, with the unclosed "(" as the one
// exception, so the kind alone identifies it on the value stack.
bool IsGroupMarker(const ConditionOperand& o)
{
    return o.kind == ConditionOperator;
}

ConditionResult AsNumber(const ConditionOperand& o, int32_t* value)
{
    if (o.kind == ConditionNumber) {
        *value = o.value;
        return ConditionOk;
    }
    // Strings take part in arithmetic, ordering and logic through their decimal reading: "5" < 6
    // compares 5 with 6. Equality does not come through here.
    if (o.kind == ConditionString) {
        *value = ConditionStringNumber(o.text);
        return ConditionOk;
    }
    return ConditionWrongType;
}

// Sums, differences and products are computed in uint32_t, where overflow is defined, and turned
// back here: 2147483647 + 1 becomes -2147483648.
int32_t Wrap(uint32_t v)
{
    return static_cast<int32_t>(v);
}

// Operands are pushed and each operator replaces its operands with one number. For "2 + 3 * 4" the
// list is 2 3 4 * +: the stack goes from 2 3 4 to 2 12 and then to 14.
ConditionResult Evaluate(const OperandList& postfix, ConditionOperand* result)
{
    OperandList stack;
    for (size_t i = 0; i < postfix.size(); ++i) {
        const ConditionOperand& item = postfix[i];
        // An unclosed "(" reaches the output and is pushed like an operand.
        if (item.kind != ConditionOperator || item.op == CondOpOpen) {
            stack.push_back(item);
            continue;
        }
        if (item.op == CondOpNot) {
            if (stack.empty())
                return ConditionTooFewOperands;
            int32_t v = 0;
            ConditionResult r = AsNumber(stack.back(), &v);
            if (r != ConditionOk)
                return r;
            stack.back() = MakeNumber(v == 0 ? 1 : 0);
            continue;
        }
        if (stack.size() < 2)
            return ConditionTooFewOperands;
        // The right operand was pushed last and so comes off first; swapping the two would reverse
        // subtraction, division and the ordering tests.
        ConditionOperand right = std::move(stack.back());
        stack.pop_back();
        ConditionOperand left = std::move(stack.back());
        stack.pop_back();
        if (item.op == CondOpEqual || item.op == CondOpNotEqual) {
            if (IsGroupMarker(left) || IsGroupMarker(right))
                return ConditionWrongType;
            bool equal;
            // The right side picks the type, and a left side of the other type is not converted:
            // it counts as empty text against a string and as 0 against a number. So "5" == 5
            // compares 0 with 5 and yields 0. Text is compared with regard to case.
            if (right.kind == ConditionString)
                equal = (left.kind == ConditionString ? left.text : std::wstring()) == right.text;
            else
                equal = (left.kind == ConditionNumber ? left.value : 0) == right.value;
            // For "!=" the first comparison is false, which turns the answer around.
            stack.push_back(MakeNumber((item.op == CondOpEqual) == equal ? 1 : 0));
            continue;
        }
        int32_t a = 0, b = 0;
        ConditionResult r = AsNumber(right, &b);
        if (r != ConditionOk)
            return r;
        r = AsNumber(left, &a);
        if (r != ConditionOk)
            return r;
        int32_t v = 0;
        switch (item.op) {
        case CondOpAdd:
            v = Wrap(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
            break;
        case CondOpSubtract:
            v = Wrap(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
            break;
        case CondOpMultiply:
            v = Wrap(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
            break;
        case CondOpDivide:
            // INT32_MIN / -1 has no 32-bit result and would trap on x86 just as a zero divisor
            // does.
            if (b == 0 || (a == INT32_MIN && b == -1))
                return ConditionBadDivision;
            v = a / b;
            break;
        case CondOpAnd:
            // Both sides have been evaluated by now, so there is no short circuit: "0 && 1 / 0"
            // ends in ConditionBadDivision.
            v = (a != 0 && b != 0) ? 1 : 0;
            break;
        case CondOpOr:
            v = (a != 0 || b != 0) ? 1 : 0;
            break;
        case CondOpLess:
            v = a < b;
            break;
        case CondOpGreater:
            v = a > b;
            break;
        case CondOpLessEqual:
            v = a <= b;
            break;
        case CondOpGreaterEqual:
            v = a >= b;
            break;
        default:
            return ConditionMalformed;
        }
        stack.push_back(MakeNumber(v));
    }
    // A condition without tokens leaves nothing on the stack. Two operands with no operator
    // between them, as in "1 2", or an unclosed "(" beside its contents leave more than one entry.
    if (stack.size() != 1)
        return stack.empty() ? ConditionTooFewOperands : ConditionMalformed;
    *result = std::move(stack.back());
    return ConditionOk;
}

}  // namespace

wchar_t ConditionFoldCase(wchar_t c)
{
    if (c < 0x80)
        return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + (L'a' - L'A')) : c;
    return static_cast<wchar_t>(std::towlower(c));
}

int32_t ConditionStringNumber(const std::wstring& text)
{
    const wchar_t* p = text.c_str();
    while (std::iswspace(*p))
        ++p;
    bool negative = false;
    if (*p == L'+' || *p == L'-')
        negative = (*p++ == L'-');
    int64_t v = 0;
    while (*p >= L'0' && *p <= L'9') {
        v = v * 10 + (*p++ - L'0');
        // Stopping just past 2147483648 keeps v far from the int64_t limit however many digits
        // follow. 2147483648 itself must pass, because with a minus sign it is INT32_MIN.
        if (v > static_cast<int64_t>(INT32_MAX) + 1)
            break;
    }
    if (negative)
        v = -v;
    // The sign is applied before clamping: "2147483648" reads as 2147483647, while "-2147483648"
    // is kept exactly.
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

ConditionResult EvaluateConditionExpression(
    const wchar_t* text, ConditionOperand* result, ConditionLookup lookup, void* lookupContext)
{
    if (!text || !result)
        return ConditionMalformed;
    const size_t length = std::wcslen(text);
    Converter converter;
    size_t pos = 0;
    while (pos < length) {
        const CharClass cls = ClassOf(text[pos]);
        if (cls == CharClass::Space) {
            ++pos;
            continue;
        }
        if (cls == CharClass::Quote) {
            // A literal runs to the next quote; its value is what lies between,
            // so it compares equal to a configuration string of those characters.
            size_t end = pos + 1;
            // Only the class is compared, so either quote character closes a literal opened by the
            // other.
            while (end < length && ClassOf(text[end]) != CharClass::Quote)
                ++end;
            if (end >= length)
                return ConditionMalformed;
            ConditionOperand s;
            s.kind = ConditionString;
            s.text.assign(text + pos + 1, end - pos - 1);
            ConditionResult r = converter.Add(std::move(s));
            if (r != ConditionOk)
                return r;
            pos = end + 1;
            continue;
        }
        size_t end = pos;
        // A token is a run of one class, which keeps "<=" whole and splits "a1" into a word and a
        // number.
        while (end < length && ClassOf(text[end]) == cls)
            ++end;
        const wchar_t* token = text + pos;
        const size_t tokenLength = end - pos;
        if (cls == CharClass::Digit) {
            int64_t v = 0;
            for (size_t i = 0; i < tokenLength; ++i) {
                // Checked after each digit, so v cannot overflow: 2147483647 is accepted and
                // 2147483648 is malformed. The digits carry no sign; a minus is a two-operand
                // operator, and a negative number is written as "0 - 5".
                v = v * 10 + (token[i] - L'0');
                if (v > INT32_MAX)
                    return ConditionMalformed;
            }
            ConditionResult r = converter.Add(MakeNumber(static_cast<int32_t>(v)));
            if (r != ConditionOk)
                return r;
            pos = end;
            continue;
        }
        if (cls == CharClass::Punct) {
            if (const OperatorInfo* op = FindOperator(token, tokenLength)) {
                ConditionResult r = converter.Add(MakeOperator(*op));
                if (r != ConditionOk)
                    return r;
            }
            pos = end;  // other punctuation is skipped
            continue;
        }
        // Word token: an operator word, a keyword prefix, or an identifier.
        if (const OperatorInfo* op = FindOperator(token, tokenLength)) {
            ConditionResult r = converter.Add(MakeOperator(*op));
            if (r != ConditionOk)
                return r;
            pos = end;
            continue;
        }
        size_t used = 0;
        ConditionOperand operand;
        // Operator words had to match the whole word, but a keyword needs only its beginning:
        // "order" is not "or", while "shipping" gives 1 for "ship" and leaves "ping" to be read
        // next.
        for (const Keyword& k : kKeywords) {
            size_t kl = std::wcslen(k.name);
            if (kl <= tokenLength && PrefixEqualsNoCase(token, k.name, kl)) {
                operand = MakeNumber(k.value);
                used = kl;
                break;
            }
        }
        if (used == 0) {
            // The lookup sees everything up to the end of the condition, not just this word,
            // because a name holding a digit or an underscore changes class in the middle. A match
            // that used no characters is refused, as pos would then never advance.
            if (!lookup || !lookup(lookupContext, token, length - pos, &operand, &used) || used == 0)
                return ConditionUndefinedWord;
            if (used > length - pos)
                used = length - pos;
        }
        ConditionResult r = converter.Add(std::move(operand));
        if (r != ConditionOk)
            return r;
        // What the keyword or identifier left of the word is read as a
        // further word; an identifier may also reach past the word.
        pos += used;
    }
    return Evaluate(converter.Finish(), result);
}

}  // namespace utillib
