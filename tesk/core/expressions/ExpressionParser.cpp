/*
 * Turns expression text into a graph of shared nodes by recursive descent. ParseExpression starts
 * the tokenizer and hands it to a Parser, whose methods read the current token, advance, and build
 * nodes from the operands upwards. The tokenizer is the shared state: it holds the position, the
 * property context and the error. A failing rule sets an error there and returns null, and its
 * callers pass the null up without building anything more. ParseExpression then delivers either
 * the finished node or an empty reference with the error text.
 */
#include "tesk/core/expressions/ExpressionParser.h"

#include "tesk/base/TextFunctions.h"
#include "tesk/core/expressions/BinaryOperatorExpression.h"
#include "tesk/core/expressions/ExpressionFunctionTable.h"
#include "tesk/core/expressions/ExpressionLiterals.h"
#include "tesk/core/expressions/ExpressionNode.h"
#include "tesk/core/expressions/ExpressionNodeList.h"
#include "tesk/core/expressions/ExpressionTokenizer.h"
#include "tesk/core/expressions/FunctionCallExpression.h"
#include "tesk/core/expressions/GlobalExpressionPropertyCollection.h"
#include "tesk/core/expressions/IExpressionContext.h"
#include "tesk/core/expressions/QuestionMarkOperator.h"
#include "tesk/core/expressions/UnaryOperatorExpression.h"

#include <utility>

namespace tesk {

namespace {

struct BinaryOperatorRow {
    ExpressionTokenKind token;
    BinaryOperatorKind kind;
    int32_t precedence;  // higher binds tighter
};

// Precedences start at 0, the minimum with which ParseConditional calls ParseBinary; a row below
// that would never be accepted.
const BinaryOperatorRow kBinaryOperators[] = {
    {ExpressionTokenPlus, BinaryOperatorAdd, 4},
    {ExpressionTokenMinus, BinaryOperatorSubtract, 4},
    {ExpressionTokenMultiply, BinaryOperatorMultiply, 5},
    {ExpressionTokenDivide, BinaryOperatorDivide, 5},
    {ExpressionTokenModulo, BinaryOperatorModulo, 5},
    {ExpressionTokenEqual, BinaryOperatorEqual, 2},
    {ExpressionTokenNotEqual, BinaryOperatorNotEqual, 2},
    {ExpressionTokenLess, BinaryOperatorLess, 3},
    {ExpressionTokenLessOrEqual, BinaryOperatorLessOrEqual, 3},
    {ExpressionTokenGreater, BinaryOperatorGreater, 3},
    {ExpressionTokenGreaterOrEqual, BinaryOperatorGreaterOrEqual, 3},
    {ExpressionTokenAnd, BinaryOperatorAnd, 1},
    {ExpressionTokenOr, BinaryOperatorOr, 0},
};

// Null for a token that is no binary operator, which is how ParseBinary notices the end of its
// operand chain.
const BinaryOperatorRow* FindBinaryOperator(ExpressionTokenKind token)
{
    for (const BinaryOperatorRow& row : kBinaryOperators) {
        if (row.token == token)
            return &row;
    }
    return nullptr;
}

// The grammar, one function per rule. Each starts at the current token and
// leaves the token after what it consumed as the current one; each returns
// null once an error is set, so the first error is the one reported.
class Parser {
public:
    explicit Parser(ExpressionTokenizer& tokenizer) : tokenizer_(tokenizer) {}

    ExpressionNodeRef ParseConditional();

private:
    ExpressionNodeRef ParseBinary(int32_t minimum);
    ExpressionNodeRef ParseUnary();
    ExpressionNodeRef ParsePostfix();
    ExpressionNodeRef ParseMemberCall(ExpressionNode* object);
    ExpressionNodeRef ParsePrimary();
    ExpressionNodeRef ParsePropertyReference();
    ExpressionNodeRef ParseParenthesized();
    ExpressionNodeRef ParseFunctionCall();
    bool ParseArgumentList(ExpressionNodeList& arguments);
    ExpressionNodeRef CallFunction(int32_t functionId, ExpressionNodeList& arguments);
    // A node that could not be made is out of memory.
    ExpressionNodeRef Made(ExpressionNodeRef node);

    ExpressionTokenKind Current() const { return tokenizer_.GetTokenKind(); }
    bool Next() { return tokenizer_.NextToken(); }
    // The current token must be the given one: then moves past it, else the error.
    bool Expect(ExpressionTokenKind kind, const wchar_t* error)
    {
        if (Current() != kind) {
            tokenizer_.SetError(error);
            return false;
        }
        return Next();
    }
    bool Enter();
    void Leave() { --nesting_; }

    // Holds the current token and the error for the rules, so a rule must not advance before it
    // has used the token's text or number.
    ExpressionTokenizer& tokenizer_;
    // Levels of ParseConditional and ParseUnary now open.
    int32_t nesting_ = 0;
};

// Bounds the recursion on the machine stack. Parentheses, arguments and conditional branches are
// counted through ParseConditional, and chained prefix operators in ParseUnary. ParseBinary needs
// no count: its minimum rises with each nested call, and above 5 no operator qualifies. A failed
// Enter adds no level, so it must not be paired with Leave.
bool Parser::Enter()
{
    if (nesting_ >= kMaxExpressionNesting) {
        tokenizer_.SetError(L"Expression is nested too deeply.");
        return false;
    }
    ++nesting_;
    return true;
}

// Turns a null from a node factory into an out-of-memory error, which keeps the rule that a null
// result comes with an error set.
ExpressionNodeRef Parser::Made(ExpressionNodeRef node)
{
    if (!node)
        tokenizer_.SetOutOfMemory();
    return node;
}

ExpressionNodeRef Parser::ParseConditional()
{
    if (!Enter())
        return ExpressionNodeRef();
    // Gives the level back on each return below. It stands after the check because a failed Enter
    // has nothing to give back.
    struct Scope {
        Parser* parser;
        ~Scope() { parser->Leave(); }
    } scope {this};

    ExpressionNodeRef condition = ParseBinary(0);
    if (!condition || Current() != ExpressionTokenQuestionMark)
        return condition;
    if (!Next())
        return ExpressionNodeRef();
    ExpressionNodeRef thenBranch = ParseConditional();
    if (!thenBranch)
        return ExpressionNodeRef();
    if (!Expect(ExpressionTokenColon, L"Expected ':'."))
        return ExpressionNodeRef();
    // Parsing a whole conditional here makes the operator group to the right: a ? b : c ? d : e is
    // a ? b : (c ? d : e).
    ExpressionNodeRef elseBranch = ParseConditional();
    if (!elseBranch)
        return ExpressionNodeRef();
    return Made(QuestionMarkOperator::LookupOrCreate(condition.Get(), thenBranch.Get(), elseBranch.Get()));
}

// Precedence climbing: reads one operand, then joins operators of at least the minimum precedence
// onto it. For a + b * c, the + (4) asks for a right side of minimum 5, which takes b * c whole.
// For a - b - c the right side of the first minus stops at the second, since 4 < 5, and the loop
// builds (a - b) - c. A long chain of equal operators therefore runs in the loop and adds no
// depth.
ExpressionNodeRef Parser::ParseBinary(int32_t minimum)
{
    ExpressionNodeRef left = ParseUnary();
    while (left) {
        const BinaryOperatorRow* row = FindBinaryOperator(Current());
        if (!row || row->precedence < minimum)
            break;
        if (!Next())
            return ExpressionNodeRef();
        // Every operator is left-associative: the right operand takes only
        // operators that bind tighter.
        ExpressionNodeRef right = ParseBinary(row->precedence + 1);
        if (!right)
            return ExpressionNodeRef();
        left = Made(BinaryOperatorExpression::LookupOrCreate(row->kind, left.Get(), right.Get()));
    }
    return left;
}

ExpressionNodeRef Parser::ParseUnary()
{
    // Saved because the token has moved on by the time the operator node is built.
    const ExpressionTokenKind token = Current();
    if (token != ExpressionTokenNot && token != ExpressionTokenMinus)
        return ParsePostfix();
    // If either step fails no level was entered, so the return skips Leave.
    if (!Next() || !Enter())
        return ExpressionNodeRef();
    // The operand is another unary or a postfix expression, never a binary one: -a * b is (-a) *
    // b, while -a.F() negates the result of the call.
    ExpressionNodeRef operand = ParseUnary();
    Leave();
    if (!operand)
        return ExpressionNodeRef();
    const UnaryOperatorKind kind = token == ExpressionTokenNot ? UnaryOperatorNot : UnaryOperatorNegate;
    return Made(UnaryOperatorExpression::LookupOrCreate(kind, operand.Get()));
}

ExpressionNodeRef Parser::ParsePostfix()
{
    ExpressionNodeRef node = ParsePrimary();
    // Each call becomes the object of the next, so a.F().G() is G over F over a. The local
    // reference keeps the object alive until the call node has been built.
    while (node && Current() == ExpressionTokenDot)
        node = ParseMemberCall(node.Get());
    return node;
}

// A member call is an ordinary call with the object as first argument: x.F(1) gives the same
// function id and arguments as F(x, 1). The current token on entry is the dot.
ExpressionNodeRef Parser::ParseMemberCall(ExpressionNode* object)
{
    if (!Next())
        return ExpressionNodeRef();
    if (Current() != ExpressionTokenFunctionName) {
        tokenizer_.SetError(L"Expected function call.");
        return ExpressionNodeRef();
    }
    // The name is resolved while it is still the current token; Next moves on to the parenthesis.
    const int32_t functionId = FindExpressionFunction(tokenizer_.GetTokenText().CStr());
    if (functionId < 0) {
        tokenizer_.SetErrorFormatted(L"Call to unknown function '%1'.", tokenizer_.GetTokenText().CStr());
        return ExpressionNodeRef();
    }
    if (!Next())
        return ExpressionNodeRef();
    ExpressionNodeList arguments;
    if (!arguments.Append(object)) {
        tokenizer_.SetOutOfMemory();
        return ExpressionNodeRef();
    }
    if (!ParseArgumentList(arguments))
        return ExpressionNodeRef();
    return CallFunction(functionId, arguments);
}

ExpressionNodeRef Parser::ParsePrimary()
{
    ExpressionNodeRef node;
    switch (Current()) {
    case ExpressionTokenString:
        node = Made(StringLiteral::LookupOrCreate(tokenizer_.GetTokenText().CStr()));
        break;
    case ExpressionTokenNumber:
        node = Made(NumberLiteral::LookupOrCreate(tokenizer_.GetTokenNumber()));
        break;
    case ExpressionTokenTrue:
        node = Made(GetBooleanTrueLiteral());
        break;
    case ExpressionTokenFalse:
        node = Made(GetBooleanFalseLiteral());
        break;
    case ExpressionTokenIdentifier:
        // This rule and the two below move past their own tokens, so they return directly; going
        // on to the shared Next would skip a token.
        return ParsePropertyReference();
    case ExpressionTokenOpenParen:
        return ParseParenthesized();
    case ExpressionTokenFunctionName:
        return ParseFunctionCall();
    default:
        tokenizer_.SetError(L"Unexpected token.");
        return ExpressionNodeRef();
    }
    // The literals are built from the current token, so the step past it waits until here.
    if (!node || !Next())
        return ExpressionNodeRef();
    return node;
}

ExpressionNodeRef Parser::ParsePropertyReference()
{
    ExpressionNodeRef property;
    if (IExpressionContext* context = tokenizer_.GetContext())
        context->LookupProperty(property, tokenizer_.GetTokenText().CStr());
    // A missing context and a name the context does not resolve both leave the reference empty and
    // give the same error.
    if (!property) {
        tokenizer_.SetErrorFormatted(L"Property '%1' does not exist.", tokenizer_.GetTokenText().CStr());
        return ExpressionNodeRef();
    }
    if (!Next())
        return ExpressionNodeRef();
    return property;
}

ExpressionNodeRef Parser::ParseParenthesized()
{
    if (!Next())
        return ExpressionNodeRef();
    // Starting again at the conditional rule lets the weakest operators stand inside. The
    // parentheses leave no node of their own; the inner node is returned as it is.
    ExpressionNodeRef inner = ParseConditional();
    if (!inner)
        return ExpressionNodeRef();
    if (!Expect(ExpressionTokenCloseParen, L"Missing ')'."))
        return ExpressionNodeRef();
    return inner;
}

ExpressionNodeRef Parser::ParseFunctionCall()
{
    const int32_t functionId = FindExpressionFunction(tokenizer_.GetTokenText().CStr());
    if (functionId < 0) {
        tokenizer_.SetErrorFormatted(L"Call to unknown function '%1'.", tokenizer_.GetTokenText().CStr());
        return ExpressionNodeRef();
    }
    if (!Next())
        return ExpressionNodeRef();
    ExpressionNodeList arguments;
    if (!ParseArgumentList(arguments))
        return ExpressionNodeRef();
    return CallFunction(functionId, arguments);
}

bool Parser::ParseArgumentList(ExpressionNodeList& arguments)
{
    if (!Expect(ExpressionTokenOpenParen, L"Function call missing '('."))
        return false;
    // An empty list is accepted only here, before the first argument. After a comma the loop
    // requires another, so F(1,) fails in ParsePrimary at the closing parenthesis.
    if (Current() == ExpressionTokenCloseParen)
        return Next();
    for (;;) {
        ExpressionNodeRef argument = ParseConditional();
        if (!argument)
            return false;
        // The list takes its own reference, so the argument outlives the local one.
        if (!arguments.Append(argument.Get())) {
            tokenizer_.SetOutOfMemory();
            return false;
        }
        if (Current() == ExpressionTokenCloseParen)
            return Next();
        if (!Expect(ExpressionTokenComma, L"Expected ',' between function call arguments."))
            return false;
    }
}

ExpressionNodeRef Parser::CallFunction(int32_t functionId, ExpressionNodeList& arguments)
{
    // The entry is used unchecked: both callers have already turned away a negative id.
    const ExpressionFunctionEntry* entry = GetExpressionFunctionEntry(functionId);
    const int32_t count = arguments.GetCount();
    // For a member call the count includes the object, so x.F(1) is checked as two arguments.
    if (count < entry->minimumArguments || count > entry->maximumArguments) {
        tokenizer_.SetError(L"Incorrect number of arguments to function call.");
        return ExpressionNodeRef();
    }
    return Made(CreateFunctionCallExpression(functionId, arguments.GetItems(), count));
}

}  // namespace

ExpressionNodeRef& ParseExpression(
    ExpressionNodeRef& out, const wchar_t* text, IExpressionContext* context, WideString* errorText)
{
    // Without a context of its own, the text is resolved against the global properties.
    if (!context)
        context = &GetGlobalExpressionPropertyCollection();
    ExpressionTokenizer tokenizer;
    tokenizer.Begin(text, context);
    ExpressionNodeRef node;
    // The bound is one past the limit; counting only up to the limit could not tell a text that
    // just fits from a longer one.
    if (StrLengthBounded(text, kMaxExpressionLength + 1) > kMaxExpressionLength) {
        tokenizer.SetError(L"Expression is too long.");
    } else if (tokenizer.NextToken()) {
        // Checked before the parser runs, which would report only an unexpected token.
        if (tokenizer.GetTokenKind() == ExpressionTokenEnd) {
            tokenizer.SetError(L"Empty expression.");
        } else {
            Parser parser(tokenizer);
            node = parser.ParseConditional();
            // The parser stops at the first token it cannot use. For "1 2" it returns the node for
            // 1 with 2 still current, and this check rejects the text.
            if (node && tokenizer.GetTokenKind() != ExpressionTokenEnd)
                tokenizer.SetError(L"Extra token after expression.");
        }
    }
    tokenizer.Reset();
    if (tokenizer.HasError()) {
        // An extra token is found after a node was built, so that node has to be dropped.
        node.Reset();
        // If the message cannot be copied, errorText ends up empty just as on success, so callers
        // must test the returned reference to tell failure.
        if (errorText && !errorText->Assign(tokenizer.GetErrorText()))
            errorText->Clear();
    } else if (errorText) {
        errorText->Clear();
    }
    // Written last and in both outcomes: an expression already in out stays alive during the parse
    // and is replaced even when the parse fails.
    out = std::move(node);
    return out;
}

// Passes over leading spaces, then wants a start character followed by nothing but identifier
// characters up to the terminator. A null from StrSkipSpaces gives false.
bool IsExpressionIdentifier(const wchar_t* text)
{
    const wchar_t* at = StrSkipSpaces(text);
    if (!at || !IsExpressionIdentifierStart(*at))
        return false;
    while (IsExpressionIdentifierChar(*at))
        ++at;
    return *at == L'\0';
}

}  // namespace tesk
