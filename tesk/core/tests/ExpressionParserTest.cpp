/*
 * Tests the way from expression text to nodes: the tokenizer's tokens and errors, the parser's
 * grouping, messages and limits, and the sharing of equal nodes. Tables of texts are parsed
 * against a context with a fixed set of names, and the result is read back as a fully
 * parenthesised description or as an error text. Since equal structure yields the same node, a
 * description parsed again can be compared with the original by pointer. The later tests push size
 * and depth, once on a thread with a small stack, and finish with random texts that must give
 * either a node or a listed error.
 */
#include "tesk/core/expressions/ExpressionParser.h"

#include "tesk/core/expressions/ExpressionLiterals.h"
#include "tesk/core/expressions/ExpressionRebuilder.h"
#include "tesk/core/expressions/ExpressionTokenizer.h"
#include "tesk/core/expressions/GlobalExpressionPropertyCollection.h"
#include "tesk/core/expressions/PropertyValue.h"
#include "tesk/core/tests/ExpressionTestSupport.h"

#include "win32/UniqueHandle.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace tesk {

namespace {

// A context that knows the names the tables use.
class ParserTest : public testing::Test {
protected:
    ParserTest()
    {
        // True, AND and Or differ from the keywords in case alone, and NaN and undefined are no
        // keywords at all, so all of them have to resolve as ordinary properties. Without these
        // entries the texts using them would fail with an unknown property.
        for (const wchar_t* name :
            {L"a", L"b", L"c", L"d", L"e", L"x", L"True", L"AND", L"Or", L"NaN", L"undefined", L"_under_score9"})
            properties_.SetString(name, L"");
    }

    ExpressionPropertyCollection properties_;
};

}  // namespace

TEST_F(ParserTest, GroupingAndPrecedence)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* description;
    };
    // The parentheses in each description show the grouping. From loosest to tightest the rows
    // give: the conditional, or, and, equality, relational, additive, multiplicative, prefix
    // operators, and the dot call. Thus a == b < c becomes (a == (b < c)), and -x.GetLength()
    // negates the call's result. Binary operators group to the left, as in ((a - b) - c), while a
    // conditional in the last branch groups to the right. A dot call is described as a plain call
    // with the receiver as first argument.
    const Case cases[] = {
        {L"a - b - c", L"((a - b) - c)"},
        {L"a / b * c % d", L"(((a / b) * c) % d)"},
        {L"a + b * c", L"(a + (b * c))"},
        {L"a * b + c", L"((a * b) + c)"},
        {L"(a + b) * c", L"((a + b) * c)"},
        {L"a ? b : c ? d : e", L"(a ? b : (c ? d : e))"},
        {L"a ? b ? c : d : e", L"(a ? (b ? c : d) : e)"},
        {L"a + b ? c : d", L"((a + b) ? c : d)"},
        {L"-x.GetLength()", L"-GetLength(x)"},
        {L"!a == b", L"(!a == b)"},
        {L"- - a", L"--a"},
        {L"a or b and c", L"(a or (b and c))"},
        {L"a and b or c and d", L"((a and b) or (c and d))"},
        {L"a == b < c", L"(a == (b < c))"},
        {L"a < b == c >= d", L"((a < b) == (c >= d))"},
        {L"a != b <= c > d", L"(a != ((b <= c) > d))"},
        {L"a or b == c + d * e", L"(a or (b == (c + (d * e))))"},
        {L"x.Concat(a)", L"Concat(x, a)"},
        {L"x.Concat(a).GetLength()", L"GetLength(Concat(x, a))"},
        {L"Concat ( a , b , 'c' )", L"Concat(a, b, \"c\")"},
        {L"CurrentIso8601DateTime()", L"CurrentIso8601DateTime()"},
        {L"MaxInt", L"2147483647"},
        {L"MinInt", L"-2147483648"},
        {L"-MinInt", L"--2147483648"},
        {L"0xFFFFFFFF", L"-1"},
        {L"0x7fffffff", L"2147483647"},
        {L"007", L"7"},
        {L"true and false", L"(true and false)"},
        {L"True or AND or Or", L"((True or AND) or Or)"},
        {L"NaN + undefined", L"(NaN + undefined)"},
        {L"'say \"hi\"'", L"\"say \\\"hi\\\"\""},
        {L"\"it's\"", L"\"it's\""},
        {L"'a\\\\b'", L"\"a\\\\b\""},
        {L"'\\t\\u0041\\x'", L"(error)"},
        {L"'\\u00e9\\n'", L"\"\xE9\n\""},
        {L"\t a\r\n+\tb ", L"(a + b)"},
        {L"_under_score9", L"_under_score9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.text));
        std::wstring error;
        ExpressionNodeRef node = Parse(c.text, &properties_, &error);
        // A marker in the table and not a description: such a text must give no node. Its row has
        // two valid escapes before the unknown \x, so the string fails at the third.
        if (std::wstring(c.description) == L"(error)") {
            EXPECT_FALSE(node);
            continue;
        }
        ASSERT_TRUE(node) << Narrow(error);
        EXPECT_EQ(L"", error);
        EXPECT_EQ(std::wstring(c.description), DescribeNode(node.Get()));
    }
}

TEST_F(ParserTest, EveryErrorText)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* error;
    };
    // Several rows depend on where one token ends. 1.5 is the number 1, a dot and the number 5, so
    // a function call is missing after the dot; 12abc is a number followed by a stray name. In a
    // (1) the name becomes a function name despite the blank, because a parenthesis follows, and
    // so the property a is not considered. The number 2147483648 is one above the largest value.
    const Case cases[] = {
        {L"", L"Empty expression."},
        {L"  \t\r\n", L"Empty expression."},
        {L"=", L"Invalid token."},
        {L"a = b", L"Invalid token."},
        {L"a & b", L"Invalid token."},
        {L"a | b", L"Invalid token."},
        {L"a && b", L"Invalid token."},
        {L"#", L"Invalid token."},
        {L"a\x00e9", L"Invalid token."},
        {L"'abc", L"Unterminated string literal."},
        {L"\"abc'", L"Unterminated string literal."},
        {L"'abc\\", L"Unterminated string literal."},
        {L"'\\q'", L"Invalid escape sequence in string literal."},
        {L"'\\0'", L"Invalid escape sequence in string literal."},
        {L"'\\u12g4'", L"Invalid unicode escape sequence in string literal."},
        {L"'\\u12'", L"Invalid unicode escape sequence in string literal."},
        {L"'\\u0000'", L"String literals cannot contain embedded null characters."},
        {L"0x123456789", L"Invalid number literal."},
        {L"2147483648", L"Invalid number literal."},
        {L"0x", L"Invalid number literal."},
        {L"0xg", L"Invalid number literal."},
        {L")", L"Unexpected token."},
        {L"a +", L"Unexpected token."},
        {L"a ? : b", L"Unexpected token."},
        {L"nosuch", L"Property 'nosuch' does not exist."},
        {L"a + Nosuch", L"Property 'Nosuch' does not exist."},
        {L"(a", L"Missing ')'."},
        {L"(a b)", L"Missing ')'."},
        {L"Concat(a, b", L"Expected ',' between function call arguments."},
        {L"Concat(a b)", L"Expected ',' between function call arguments."},
        {L"a.b", L"Expected function call."},
        {L"1.5", L"Expected function call."},
        {L"a.", L"Expected function call."},
        {L"Nosuch(a)", L"Call to unknown function 'Nosuch'."},
        {L"a.Nosuch()", L"Call to unknown function 'Nosuch'."},
        {L"a (1)", L"Call to unknown function 'a'."},
        {L"concat(a, b)", L"Call to unknown function 'concat'."},
        {L"GetLength(a, b)", L"Incorrect number of arguments to function call."},
        {L"a.GetLength(b)", L"Incorrect number of arguments to function call."},
        {L"Concat(a)", L"Incorrect number of arguments to function call."},
        {L"GetLength()", L"Incorrect number of arguments to function call."},
        {L"CurrentIso8601DateTime(a)", L"Incorrect number of arguments to function call."},
        {L"a ? b", L"Expected ':'."},
        {L"a ? b c", L"Expected ':'."},
        {L"a b", L"Extra token after expression."},
        {L"12abc", L"Extra token after expression."},
        {L"(a))", L"Extra token after expression."},
        // The first error of the text is the one reported.
        {L"nosuch + #", L"Property 'nosuch' does not exist."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.text));
        EXPECT_EQ(std::wstring(c.error), ParseError(c.text, &properties_));
    }
    // A null text is treated like an empty one.
    EXPECT_EQ(L"Empty expression.", ParseError(nullptr, &properties_));
}

TEST_F(ParserTest, FunctionNameWithoutParenthesisCannotBeProduced)
{
    // "Function call missing '('." guards the argument list, but the tokenizer
    // makes a function name only when an opening parenthesis follows it: the
    // same name without one is a property reference.
    EXPECT_EQ(L"Property 'Concat' does not exist.", ParseError(L"Concat", &properties_));
    // After a dot the parser needs a function name token, and Concat without a parenthesis is only
    // an identifier.
    EXPECT_EQ(L"Expected function call.", ParseError(L"a.Concat", &properties_));
}

TEST(ExpressionTokenizer, OutOfMemoryReportsItsOwnText)
{
    ExpressionTokenizer tokenizer;
    tokenizer.Begin(L"a", nullptr);
    EXPECT_STREQ(L"Out of memory.", tokenizer.GetErrorText());  // preset before anything fails
    tokenizer.SetError(L"Unexpected token.");
    tokenizer.SetOutOfMemory();  // the first error stays
    EXPECT_STREQ(L"Unexpected token.", tokenizer.GetErrorText());
    // Begin starts over: the error set above is gone, so the next one can be recorded.
    tokenizer.Begin(L"a", nullptr);
    tokenizer.SetOutOfMemory();
    EXPECT_TRUE(tokenizer.HasError());
    EXPECT_STREQ(L"Out of memory.", tokenizer.GetErrorText());
    EXPECT_FALSE(tokenizer.NextToken());  // nothing is read after an error
    // The failed call leaves no token behind, so a caller cannot mistake an old one for new input.
    EXPECT_EQ(ExpressionTokenNone, tokenizer.GetTokenKind());
}

TEST(ExpressionTokenizer, TokensAndTheirTexts)
{
    struct Case {
        const wchar_t* text;
        ExpressionTokenKind kind;
        const wchar_t* tokenText;
        int32_t number;
    };
    // Only the first token of each text is checked. Operators and keywords carry neither text nor
    // number, and MaxInt and MinInt arrive as plain numbers. Hexadecimal digits fill a 32-bit
    // pattern, so 0XFFFFFFFE reads as -2. A keyword stays a keyword before a parenthesis, as in
    // true(, but orx is a name because the whole word is read before it is compared. Strings come
    // without their quotes and with escapes resolved, while a raw tab or line break inside them is
    // kept.
    const Case cases[] = {
        {L"  name ", ExpressionTokenIdentifier, L"name", 0},
        {L"name (", ExpressionTokenFunctionName, L"name", 0},
        {L"name\t\n(", ExpressionTokenFunctionName, L"name", 0},
        {L"true(", ExpressionTokenTrue, L"", 0},
        {L"false", ExpressionTokenFalse, L"", 0},
        {L"MaxInt", ExpressionTokenNumber, L"", INT32_MAX},
        {L"MinInt", ExpressionTokenNumber, L"", INT32_MIN},
        {L"and", ExpressionTokenAnd, L"", 0},
        {L"or", ExpressionTokenOr, L"", 0},
        {L"orx", ExpressionTokenIdentifier, L"orx", 0},
        {L"0x1F", ExpressionTokenNumber, L"", 31},
        {L"0XFFFFFFFE", ExpressionTokenNumber, L"", -2},
        {L"2147483647", ExpressionTokenNumber, L"", INT32_MAX},
        {L"'a\"b'", ExpressionTokenString, L"a\"b", 0},
        {L"\"a'b\"", ExpressionTokenString, L"a'b", 0},
        {L"'\\b\\f\\n\\r\\t\\v\\\\\\'\\\"'", ExpressionTokenString, L"\b\f\n\r\t\v\\'\"", 0},
        {L"'\\uABCD\\uabcd'", ExpressionTokenString, L"\xABCD\xABCD", 0},
        {L"'raw\ttab\nline'", ExpressionTokenString, L"raw\ttab\nline", 0},
        {L"''", ExpressionTokenString, L"", 0},
        {L"==", ExpressionTokenEqual, L"", 0},
        {L"!=", ExpressionTokenNotEqual, L"", 0},
        {L"<=", ExpressionTokenLessOrEqual, L"", 0},
        {L">=", ExpressionTokenGreaterOrEqual, L"", 0},
        {L"<", ExpressionTokenLess, L"", 0},
        {L">", ExpressionTokenGreater, L"", 0},
        {L"!", ExpressionTokenNot, L"", 0},
        {L"%", ExpressionTokenModulo, L"", 0},
        {L"?", ExpressionTokenQuestionMark, L"", 0},
        {L":", ExpressionTokenColon, L"", 0},
        {L",", ExpressionTokenComma, L"", 0},
        {L".", ExpressionTokenDot, L"", 0},
        {L"", ExpressionTokenEnd, L"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.text));
        ExpressionTokenizer tokenizer;
        // A tokenizer of its own for each row, so no state of the previous text can reach this
        // one.
        tokenizer.Begin(c.text, nullptr);
        ASSERT_TRUE(tokenizer.NextToken());
        EXPECT_EQ(c.kind, tokenizer.GetTokenKind());
        EXPECT_STREQ(c.tokenText, tokenizer.GetTokenText().CStr());
        EXPECT_EQ(c.number, tokenizer.GetTokenNumber());
    }
}

TEST_F(ParserTest, DescriptionsParseBackToTheSameNode)
{
    // Chosen so that losing parentheses or escapes in the description would change the meaning: a
    // - (b - c) must not come back as a - b - c, and the quotes and backslashes have to survive
    // another round of unescaping.
    const wchar_t* const texts[] = {
        L"a",
        L"a + 1",
        L"a - b - c",
        L"a - (b - c)",
        L"(a ? b : c) ? d : e",
        L"a ? b : c ? d : e",
        L"!a or !(b and c)",
        L"-a * -(b + 1)",
        L"a == 'x' != (b < 3)",
        L"'quote \" and backslash \\\\ and tab \t'",
        L"'\\u00e9\\r\\n'",
        L"Concat(a, 'b', 3, true, false)",
        L"a.Concat(b).GetLength() >= 2",
        L"CurrentIso8601DateTime()",
        L"Max(1, 2, 3, a) % 7 / 2",
        L"0x7FFFFFFF",
        L"x.Substring(1, 4).ToUpper()",
        L"True + NaN + undefined",
    };
    for (const wchar_t* text : texts) {
        SCOPED_TRACE(Narrow(text));
        std::wstring error;
        ExpressionNodeRef node = Parse(text, &properties_, &error);
        ASSERT_TRUE(node) << Narrow(error);
        const std::wstring description = DescribeNode(node.Get());
        ExpressionNodeRef again = Parse(description.c_str(), &properties_, &error);
        ASSERT_TRUE(again) << Narrow(error);
        // The first node is still held while its description is parsed, so an equal structure has
        // to find it and return the same pointer.
        EXPECT_EQ(node, again) << Narrow(description);
    }
}

TEST_F(ParserTest, NegativeLiteralsDescribeAsDecimals)
{
    // A negative literal reads back as the negation of its magnitude: the same
    // value, another node; MinInt's magnitude is no number at all.
    ExpressionNodeRef minusOne = Parse(L"0xFFFFFFFF", &properties_);
    ASSERT_TRUE(minusOne);
    EXPECT_EQ(L"-1", DescribeNode(minusOne.Get()));
    ExpressionNodeRef negation = Parse(L"-1", &properties_);
    ASSERT_TRUE(negation);
    // 0xFFFFFFFF is a literal with the value -1, whereas the text -1 is a negation node over the
    // literal 1.
    EXPECT_NE(minusOne, negation);
    EXPECT_EQ(-1, negation->GetNumber());

    ExpressionNodeRef minInt = Parse(L"MinInt", &properties_);
    ASSERT_TRUE(minInt);
    EXPECT_EQ(INT32_MIN, minInt->GetNumber());
    // The description -2147483648 reads as a minus sign followed by 2147483648, which exceeds the
    // largest number by one.
    EXPECT_EQ(L"Invalid number literal.", ParseError(DescribeNode(minInt.Get()).c_str(), &properties_));
    ExpressionNodeRef negated = Parse(L"-MinInt", &properties_);
    ASSERT_TRUE(negated);
    EXPECT_EQ(INT32_MIN, negated->GetNumber());  // wraps back
    EXPECT_STREQ(L"-2147483648", negated->GetText());
}

TEST_F(ParserTest, SameStructureGivesTheSameNode)
{
    ExpressionNodeRef first = Parse(L"a + 1", &properties_);
    ASSERT_TRUE(first);
    // Blanks, redundant parentheses and the spelling of a number leave no trace in the node.
    for (const wchar_t* text : {L"a+1", L"(a + 1)", L"((a)+(1))", L"  a\t+ 0x1 "}) {
        SCOPED_TRACE(Narrow(text));
        EXPECT_EQ(first, Parse(text, &properties_));
    }
    // Operand order is part of the structure: sums are not reordered to find a match.
    EXPECT_NE(first, Parse(L"1 + a", &properties_));
    // Both temporaries live until the comparison is done, so the second parse can find the node of
    // the first.
    EXPECT_EQ(Parse(L"Concat(a, b)", &properties_), Parse(L"a.Concat(b)", &properties_));
    EXPECT_EQ(Parse(L"'x'", &properties_), Parse(L"\"x\"", &properties_));
    EXPECT_NE(Parse(L"'x'", &properties_), Parse(L"'X'", &properties_));
    EXPECT_EQ(Parse(L"MaxInt", &properties_), Parse(L"2147483647", &properties_));
    EXPECT_EQ(GetBooleanTrueLiteral(), Parse(L"true", &properties_));

    // A property reference is the property's own node.
    ExpressionNodeRef a = Parse(L"a", &properties_);
    EXPECT_EQ(static_cast<ExpressionNode*>(properties_.Find(L"a")), a.Get());
}

TEST_F(ParserTest, ErrorTextIsEmptiedOnSuccessAndNodeClearedOnFailure)
{
    // The node starts out filled and the error text stale, so that both being overwritten can be
    // seen.
    ExpressionNodeRef node = Parse(L"a", &properties_);
    WideString error;
    error.Assign(L"stale");
    EXPECT_TRUE(ParseExpression(node, L"b", &properties_, &error));
    EXPECT_STREQ(L"", error.CStr());
    EXPECT_FALSE(ParseExpression(node, L"b +", &properties_, &error));
    EXPECT_FALSE(node);
    EXPECT_STREQ(L"Unexpected token.", error.CStr());
    EXPECT_FALSE(ParseExpression(node, L"(", &properties_, nullptr));  // no error text wanted
}

TEST(ExpressionParser, NullContextUsesTheGlobalCollection)
{
    ExpressionNodeRef node;
    WideString error;
    // Unlike the fixture's collection, which reports an unknown name as an error, the global one
    // lets this name parse. The property has no value yet, hence the undefined kind below.
    ASSERT_TRUE(ParseExpression(node, L"parserGlobalName", nullptr, &error)) << error.CStr();
    PropertyValue* global = GetGlobalExpressionPropertyCollection().Find(L"parserGlobalName");
    ASSERT_NE(nullptr, global);
    EXPECT_EQ(static_cast<ExpressionNode*>(global), node.Get());
    EXPECT_EQ(ExpressionValueKindUndefined, node->GetKind());
}

TEST(ExpressionParser, IsExpressionIdentifier)
{
    struct Case {
        const wchar_t* text;
        bool identifier;
    };
    // The whole text must be one name. Blanks before it are skipped but one after it is refused,
    // and a keyword such as true passes, since only the form of the word counts.
    const Case cases[] = {
        {L"a", true},
        {L"  _x9", true},
        {L"Name_2", true},
        {L"true", true},
        {nullptr, false},
        {L"", false},
        {L"   ", false},
        {L"9a", false},
        {L"a b", false},
        {L"a ", false},
        {L"a-b", false},
        {L"a.b", false},
        {L"\x00e9", false},
    };
    for (const auto& c : cases) {
        // Narrow is kept away from the null row.
        SCOPED_TRACE(c.text ? Narrow(c.text) : "null");
        EXPECT_EQ(c.identifier, IsExpressionIdentifier(c.text));
    }
}

TEST_F(ParserTest, NestingAndLengthAreBounded)
{
    // Repeats open and close around the core: depth 2 with parentheses gives ((a)). An empty close
    // serves prefix operators and conditionals, which open a level without ending it by a token.
    auto nested = [](int depth, const wchar_t* open, const wchar_t* core, const wchar_t* close) {
        std::wstring text;
        for (int i = 0; i < depth; ++i)
            text += open;
        text += core;
        for (int i = 0; i < depth; ++i)
            text += close;
        return text;
    };
    const int deepest = kMaxExpressionNesting - 1;  // the whole expression is one level
    EXPECT_EQ(L"(parsed)", ParseError(nested(deepest, L"(", L"a", L")").c_str(), &properties_));
    EXPECT_EQ(
        L"Expression is nested too deeply.", ParseError(nested(deepest + 1, L"(", L"a", L")").c_str(), &properties_));
    // Prefix operators count against the same limit as parentheses, one level each.
    EXPECT_EQ(L"(parsed)", ParseError(nested(deepest, L"!", L"a", L"").c_str(), &properties_));
    EXPECT_EQ(
        L"Expression is nested too deeply.", ParseError(nested(deepest + 1, L"-", L"a", L"").c_str(), &properties_));
    // Each conditional sits in the last branch of the one before, which nests although no
    // parenthesis appears.
    EXPECT_EQ(L"Expression is nested too deeply.",
        ParseError(nested(kMaxExpressionNesting, L"a ? b : ", L"c", L"").c_str(), &properties_));
    EXPECT_EQ(L"Expression is nested too deeply.",
        ParseError(nested(kMaxExpressionNesting, L"GetLength(", L"a", L")").c_str(), &properties_));
    // Far deeper than the limit, still a plain error.
    EXPECT_EQ(L"Expression is nested too deeply.", ParseError(std::wstring(100000, L'(').c_str(), &properties_));

    // The two quotes take the remaining two characters, so the text has exactly the permitted
    // length.
    std::wstring longest = L"'" + std::wstring(kMaxExpressionLength - 2, L'x') + L"'";
    EXPECT_EQ(L"(parsed)", ParseError(longest.c_str(), &properties_));
    // One trailing blank is enough to exceed the limit: the length is that of the raw text, not of
    // its tokens.
    longest += L" ";
    EXPECT_EQ(L"Expression is too long.", ParseError(longest.c_str(), &properties_));
}

TEST_F(ParserTest, DeepestNestingFitsASmallStack)
{
    // Every precedence level opened at each nesting level: the most frames
    // the parser can stack per level.
    std::wstring text;
    const int levels = kMaxExpressionNesting - 1;
    // Each round goes down through or, and, equality, relational, additive and multiplicative
    // before its parenthesis opens the next level, so a whole set of precedence levels is still
    // unfinished at every depth.
    for (int i = 0; i < levels; ++i)
        text += L"a or b and c == d < e + x * (";
    text += L"a";
    text += std::wstring(levels, L')');

    // Carries the input to the thread and the result back. It lives on this test's stack, so the
    // thread has to be finished before the test reads the error or returns.
    struct Job {
        ExpressionPropertyCollection* properties;
        const wchar_t* text;
        std::wstring error;
    } job {&properties_, text.c_str(), L""};
    // The lambda captures nothing, which lets it convert to a thread procedure; everything it
    // needs comes through the pointer. It only stores the outcome, and the checks are made on the
    // test's own thread.
    auto run = [](void* data) -> DWORD {
        auto* job = static_cast<Job*>(data);
        job->error = ParseError(job->text, job->properties);
        return 0;
    };
    // A quarter of the smallest stack a UI thread gets by default.
    win32::UniqueKernelHandle thread(
        CreateThread(nullptr, 256 * 1024, run, &job, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
    // With STACK_SIZE_PARAM_IS_A_RESERVATION the 256 KB are the whole reserved stack. Without the
    // flag they would only be the part committed at the start, and the thread could grow to the
    // default size.
    ASSERT_TRUE(thread);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread.get(), 60000));
    // Preset to a value other than the expected 0, so that an untouched variable cannot pass for
    // success.
    DWORD exitCode = 1;
    ASSERT_TRUE(GetExitCodeThread(thread.get(), &exitCode));
    EXPECT_EQ(0u, exitCode);
    EXPECT_EQ(L"(parsed)", job.error);
}

TEST_F(ParserTest, LongChainsParseWithoutNesting)
{
    // Left-associative chains are built in a loop: their length is bounded only
    // by the text's.
    std::wstring text = L"a";
    // Starts with " - 1" at i = 0 and alternates from there: a - 1 + b - 1 + b and so on, 20000
    // operators in all.
    for (int i = 0; i < 20000; ++i)
        text += (i % 2) ? L" + b" : L" - 1";
    std::wstring error;
    ExpressionNodeRef node = Parse(text.c_str(), &properties_, &error);
    ASSERT_TRUE(node) << Narrow(error);
    const std::wstring description = DescribeNode(node.Get());
    // Left grouping puts all 20000 opening parentheses in front. The innermost pair then closes
    // after a - 1, and those 6 characters make up the 20006 compared.
    EXPECT_EQ(std::wstring(20000, L'(') + L"a - 1)", description.substr(0, 20006));
    EXPECT_EQ(40000u, description.size() - text.size());  // a pair of parentheses per operator
    // So the description reads back only within the nesting bound; the
    // graph itself rebinds without text.
    EXPECT_EQ(L"Expression is nested too deeply.", ParseError(description.c_str(), &properties_));
    // RebuildExpression works on the graph, so the nesting limit of the parser does not apply.
    // With the same context it arrives at the same shared node.
    EXPECT_EQ(node, RebuildExpression(node.Get(), &properties_));
    EXPECT_TRUE(node->ReferencesProperty(L"a"));
    EXPECT_FALSE(node->ReferencesProperty(L"c"));
}

TEST_F(ParserTest, GeneratedAndMutatedTextsGiveANodeOrAKnownError)
{
    // The full texts a failure may carry. The messages about an unknown property or function
    // contain the name and are matched by their beginning further down. Any other text fails the
    // test.
    const std::set<std::wstring> known = {
        L"Invalid token.",
        L"Unterminated string literal.",
        L"Invalid escape sequence in string literal.",
        L"Invalid unicode escape sequence in string literal.",
        L"String literals cannot contain embedded null characters.",
        L"Invalid number literal.",
        L"Unexpected token.",
        L"Missing ')'.",
        L"Function call missing '('.",
        L"Expected ',' between function call arguments.",
        L"Expected function call.",
        L"Incorrect number of arguments to function call.",
        L"Expected ':'.",
        L"Extra token after expression.",
        L"Empty expression.",
        L"Expression is nested too deeply.",
    };
    // Mostly valid operands, with zz as an unknown property and 2147483648 as a number out of
    // range, so that failures also come from texts that were not mutated. Nope does the same among
    // the functions.
    const std::vector<std::wstring> atoms = {L"a", L"b", L"x", L"1", L"0x1F", L"MaxInt", L"MinInt", L"true", L"false",
        L"'s'", L"\"t\\\"\"", L"'\\u0041'", L"zz", L"2147483648"};
    const std::vector<std::wstring> binary = {
        L" + ", L" - ", L" * ", L" / ", L" % ", L" == ", L" != ", L" < ", L" <= ", L" > ", L" >= ", L" and ", L" or "};
    const std::vector<std::wstring> functions = {
        L"Concat", L"GetLength", L"Min", L"Substring", L"Nope", L"CurrentIso8601DateTime"};
    // Rich in quotes, backslashes, parentheses and halves of two-character operators, which are
    // likely to break a token or the balance of the text.
    const std::wstring alphabet = L"ab()'\"\\,.?:!=<>+-*/%&| 0x9uTn";

    // A fixed seed makes the generator deliver the same number sequence in each run.
    std::mt19937 random(20261217);
    auto pick = [&random](size_t count) { return static_cast<size_t>(random() % count); };
    // A std::function captured by reference, because the lambda has to call itself by name.
    std::function<std::wstring(int)> generate = [&](int depth) -> std::wstring {
        // At depth 0 only an atom is left to choose. Every recursive call passes a smaller depth,
        // so the generation ends.
        const size_t choice = depth <= 0 ? 0 : pick(6);
        switch (choice) {
        case 0:
            return atoms[pick(atoms.size())];
        case 1:
            // Left without parentheses, so that neighbouring operators of different precedence
            // meet in one text.
            return generate(depth - 1) + binary[pick(binary.size())] + generate(depth - 1);
        case 2:
            return (pick(2) ? L"!" : L"-") + generate(depth - 1);
        case 3:
            return L"(" + generate(depth - 1) + L" ? " + generate(depth - 1) + L" : " + generate(depth - 1) + L")";
        case 4: {
            std::wstring call = functions[pick(functions.size())] + L"(";
            // Zero to three arguments regardless of the function, so that wrong argument counts
            // occur too.
            const size_t count = pick(4);
            for (size_t i = 0; i < count; ++i)
                call += (i ? L", " : L"") + generate(depth - 1);
            return call + L")";
        }
        default:
            // The receiver counts as an argument, which makes this a call with two.
            return generate(depth - 1) + L"." + functions[pick(functions.size())] + L"(" + generate(depth - 1) + L")";
        }
    };

    int parsed = 0;
    int failed = 0;
    const InternCounts before = InternCounts::Now();
    for (int round = 0; round < 3000; ++round) {
        std::wstring text = generate(static_cast<int>(pick(5)));
        // Every third text stays as generated; the others get up to three random edits.
        const size_t mutations = round % 3 == 0 ? 0 : pick(4);
        for (size_t m = 0; m < mutations && !text.empty(); ++m) {
            // The position may lie just past the end. That is valid for an insertion, while
            // erasing and replacing need an existing character and are skipped there.
            const size_t at = pick(text.size() + 1);
            switch (pick(3)) {
            case 0:
                text.insert(at, 1, alphabet[pick(alphabet.size())]);
                break;
            case 1:
                if (at < text.size())
                    text.erase(at, 1);
                break;
            default:
                if (at < text.size())
                    text[at] = alphabet[pick(alphabet.size())];
                break;
            }
        }
        SCOPED_TRACE(Narrow(text));
        std::wstring error;
        ExpressionNodeRef node = Parse(text.c_str(), &properties_, &error);
        if (node) {
            ++parsed;
            EXPECT_EQ(L"", error);
            // Whatever parses describes itself in a form that parses again,
            // but for MinInt's literal, whose magnitude is no number.
            const std::wstring description = DescribeNode(node.Get());
            if (description.find(L"-2147483648") == std::wstring::npos) {
                EXPECT_TRUE(Parse(description.c_str(), &properties_)) << Narrow(description);
            }
            // Called only to have the value worked out, whatever operands the random text
            // combined; the result itself is not compared.
            node->GetText();
        } else {
            ++failed;
            // A search backwards that may start only at position 0 tests whether the text begins
            // with the given words.
            const bool isKnown = known.count(error) != 0 || error.rfind(L"Property '", 0) == 0 ||
                error.rfind(L"Call to unknown function '", 0) == 0;
            EXPECT_TRUE(isKnown) << Narrow(error);
        }
    }
    // Both outcomes have to be frequent among the 3000 rounds, or the checks in one of the
    // branches would hardly have run.
    EXPECT_GT(parsed, 500);
    EXPECT_GT(failed, 500);
    EXPECT_TRUE(before == InternCounts::Now());  // every node went with its last reference
}

}  // namespace tesk
