/*
 * Cuts expression text into tokens, one for each NextToken call, leaving kind, text and number in
 * fields that the next call overwrites. Begin must come first, and the text is not copied, so it
 * must outlive the reading. NextToken decides on the first unit, or on two for the comparison
 * pairs, and leaves strings, numbers and names to separate readers. The first error sticks:
 * NextToken returns false from then on until Begin is called again.
 */
#include "tesk/core/expressions/ExpressionTokenizer.h"

#include "tesk/base/TextFunctions.h"
#include "tesk/base/ValueConversions.h"
#include "tesk/core/runtime/FrameworkErrors.h"

#include <climits>
#include <string>

namespace tesk {

namespace {

const wchar_t kOutOfMemory[] = L"Out of memory.";

// MaxInt and MinInt come out as ordinary number tokens that carry number as their value; for the
// other keywords it is 0 and means nothing.
struct Keyword {
    const wchar_t* text;
    int32_t length;
    ExpressionTokenKind kind;
    int32_t number;
};

// Compared in this order, case included.
const Keyword kKeywords[] = {
    {L"true", 4, ExpressionTokenTrue, 0},
    {L"false", 5, ExpressionTokenFalse, 0},
    {L"MaxInt", 6, ExpressionTokenNumber, INT32_MAX},
    {L"MinInt", 6, ExpressionTokenNumber, INT32_MIN},
    {L"and", 3, ExpressionTokenAnd, 0},
    {L"or", 2, ExpressionTokenOr, 0},
};

}  // namespace

bool IsExpressionIdentifierStart(wchar_t unit)
{
    // ASCII letters only: a name that starts with any other letter ends in "Invalid token.".
    return (unit >= L'A' && unit <= L'Z') || (unit >= L'a' && unit <= L'z') || unit == L'_';
}

bool IsExpressionIdentifierChar(wchar_t unit)
{
    return IsExpressionIdentifierStart(unit) || (unit >= L'0' && unit <= L'9');
}

void ExpressionTokenizer::Begin(const wchar_t* text, IExpressionContext* context)
{
    error_ = false;
    outOfMemory_ = false;
    errorText_.Assign(kOutOfMemory);
    context_ = context;
    // A null text reads as an empty one and gives the end token at once. A null cursor_ means
    // something else: Reset has let go of the text.
    cursor_ = text ? text : L"";
    tokenKind_ = ExpressionTokenNone;
    tokenText_.Clear();
    tokenNumber_ = 0;
}

// Lets go of the text and the context but leaves the error fields alone, so GetErrorText still
// answers afterwards. NextToken then returns false without recording an error.
void ExpressionTokenizer::Reset()
{
    tokenKind_ = ExpressionTokenNone;
    tokenText_.Free();
    tokenNumber_ = 0;
    context_ = nullptr;
    cursor_ = nullptr;
}

void ExpressionTokenizer::SetError(const wchar_t* text)
{
    // Later errors are ignored, so the reported text is that of the problem met first.
    if (error_)
        return;
    error_ = true;
    // When the text itself cannot be stored, the error becomes out of memory, and GetErrorText
    // then takes its message from elsewhere instead of errorText_.
    if (!errorText_.Assign(text))
        outOfMemory_ = true;
}

void ExpressionTokenizer::SetErrorFormatted(const wchar_t* format, const wchar_t* name)
{
    if (error_)
        return;
    error_ = true;
    if (!errorText_.Format(format, name))
        outOfMemory_ = true;
}

void ExpressionTokenizer::SetOutOfMemory()
{
    if (error_)
        return;
    error_ = true;
    outOfMemory_ = true;
}

const wchar_t* ExpressionTokenizer::GetErrorText() const
{
    return outOfMemory_ ? GetErrorMessage(kErrorOutOfMemory) : errorText_.CStr();
}

// Returns false so that a reader can return its result directly. Clearing the kind and text keeps
// a half-read literal from passing for a token.
bool ExpressionTokenizer::Fail(const wchar_t* text)
{
    SetError(text);
    tokenKind_ = ExpressionTokenNone;
    tokenText_.Clear();
    return false;
}

bool ExpressionTokenizer::NextToken()
{
    tokenKind_ = ExpressionTokenNone;
    tokenText_.Clear();
    tokenNumber_ = 0;
    if (error_ || !cursor_)
        return false;

    cursor_ = StrSkipSpaces(cursor_);
    const wchar_t unit = *cursor_;
    // The cursor stays on the terminator, so further calls give the end token again.
    if (unit == L'\0') {
        tokenKind_ = ExpressionTokenEnd;
        return true;
    }

    ExpressionTokenKind single = ExpressionTokenNone;
    switch (unit) {
    case L'(':
        single = ExpressionTokenOpenParen;
        break;
    case L')':
        single = ExpressionTokenCloseParen;
        break;
    case L',':
        single = ExpressionTokenComma;
        break;
    case L'.':
        single = ExpressionTokenDot;
        break;
    case L':':
        single = ExpressionTokenColon;
        break;
    case L'?':
        single = ExpressionTokenQuestionMark;
        break;
    default:
        break;
    }
    if (single != ExpressionTokenNone) {
        ++cursor_;
        tokenKind_ = single;
        return true;
    }

    // Pairs are tried before single units, or <= would come out as < and a stray =. Reading
    // cursor_[1] stays in bounds because unit is not the terminator. A lone = matches no case here
    // or below and ends in "Invalid token.".
    if (cursor_[1] == L'=') {
        ExpressionTokenKind pair = ExpressionTokenNone;
        switch (unit) {
        case L'=':
            pair = ExpressionTokenEqual;
            break;
        case L'!':
            pair = ExpressionTokenNotEqual;
            break;
        case L'<':
            pair = ExpressionTokenLessOrEqual;
            break;
        case L'>':
            pair = ExpressionTokenGreaterOrEqual;
            break;
        default:
            break;
        }
        if (pair != ExpressionTokenNone) {
            cursor_ += 2;
            tokenKind_ = pair;
            return true;
        }
    }

    switch (unit) {
    case L'<':
        single = ExpressionTokenLess;
        break;
    case L'>':
        single = ExpressionTokenGreater;
        break;
    case L'!':
        single = ExpressionTokenNot;
        break;
    case L'+':
        single = ExpressionTokenPlus;
        break;
    case L'-':
        single = ExpressionTokenMinus;
        break;
    case L'*':
        single = ExpressionTokenMultiply;
        break;
    case L'/':
        single = ExpressionTokenDivide;
        break;
    case L'%':
        single = ExpressionTokenModulo;
        break;
    default:
        break;
    }
    if (single != ExpressionTokenNone) {
        ++cursor_;
        tokenKind_ = single;
        return true;
    }

    if (unit == L'"' || unit == L'\'')
        return ReadStringLiteral();
    if (unit >= L'0' && unit <= L'9')
        return ReadNumberLiteral();
    if (IsExpressionIdentifierStart(unit)) {
        ReadIdentifier();
        return !error_;
    }
    return Fail(L"Invalid token.");
}

bool ExpressionTokenizer::ReadStringLiteral()
{
    const wchar_t mark = *cursor_++;
    // Room for the longest literal the rest of the text can hold, at most:
    // the units are then appended without regrowing.
    const wchar_t* end = cursor_;
    // An escape is stepped over as two units, so an escaped quote does not end the scan. It yields
    // a single unit later, which makes the distance an upper bound: a\nb counts 4 units here and
    // fills 3.
    while (*end != L'\0' && *end != mark)
        end += (*end == L'\\' && end[1] != L'\0') ? 2 : 1;
    if (!tokenText_.Reserve(static_cast<int32_t>(end - cursor_))) {
        SetOutOfMemory();
        tokenKind_ = ExpressionTokenNone;
        return false;
    }
    for (;;) {
        wchar_t unit = *cursor_;
        if (unit == L'\0')
            return Fail(L"Unterminated string literal.");
        ++cursor_;
        if (unit == mark)
            break;
        if (unit == L'\\') {
            const wchar_t escape = *cursor_;
            if (escape == L'\0')
                return Fail(L"Unterminated string literal.");
            ++cursor_;
            switch (escape) {
            case L'"':
            case L'\'':
            case L'\\':
                unit = escape;
                break;
            case L'b':
                unit = 8;
                break;
            case L'f':
                unit = 12;
                break;
            case L'n':
                unit = 10;
                break;
            case L'r':
                unit = 13;
                break;
            case L't':
                unit = 9;
                break;
            case L'v':
                unit = 11;
                break;
            case L'u': {
                uint32_t code = 0;
                for (int i = 0; i < 4; ++i) {
                    const int digit = HexDigitValue(cursor_[i]);
                    if (digit < 0)
                        return Fail(L"Invalid unicode escape sequence in string literal.");
                    code = (code << 4) | static_cast<uint32_t>(digit);
                }
                cursor_ += 4;
                if (code == 0)
                    return Fail(L"String literals cannot contain embedded null characters.");
                unit = static_cast<wchar_t>(code);
                break;
            }
            default:
                return Fail(L"Invalid escape sequence in string literal.");
            }
        }
        if (!tokenText_.Append(&unit, 1)) {
            SetOutOfMemory();
            tokenKind_ = ExpressionTokenNone;
            tokenText_.Clear();
            return false;
        }
    }
    tokenKind_ = ExpressionTokenString;
    return true;
}

// Called with the cursor on a digit, so a sign is never part of the literal: -5 gives a minus
// token and then the number 5.
bool ExpressionTokenizer::ReadNumberLiteral()
{
    int32_t consumed = 0;
    bool ok = false;
    const int32_t value = ParseIntPrefix(cursor_, consumed, ok);
    if (!ok)
        return Fail(L"Invalid number literal.");
    cursor_ += consumed;
    tokenKind_ = ExpressionTokenNumber;
    tokenNumber_ = value;
    return true;
}

// Expects the cursor on a unit that can start a name. It returns nothing; NextToken learns of a
// failure from error_.
void ExpressionTokenizer::ReadIdentifier()
{
    const wchar_t* start = cursor_;
    while (IsExpressionIdentifierChar(*cursor_))
        ++cursor_;
    const auto length = static_cast<int32_t>(cursor_ - start);
    for (const Keyword& keyword : kKeywords) {
        // Comparing lengths first keeps android from being taken for and, and bounds the
        // comparison to the keyword's own units.
        if (keyword.length == length && std::char_traits<wchar_t>::compare(keyword.text, start, length) == 0) {
            // Leaves tokenText_ empty. Returning here also skips the parenthesis test below, so
            // and ( stays an operator and does not become a function name.
            tokenKind_ = keyword.kind;
            tokenNumber_ = keyword.number;
            return;
        }
    }
    if (!tokenText_.Assign(start, length)) {
        SetOutOfMemory();
        tokenKind_ = ExpressionTokenNone;
        return;
    }
    // Looks past white space without moving the cursor: for max (1) this token is a function name,
    // and the parenthesis is still there for the next call.
    tokenKind_ = *StrSkipSpaces(cursor_) == L'(' ? ExpressionTokenFunctionName : ExpressionTokenIdentifier;
}

}  // namespace tesk
