#include "tesk/base/TeskApplication.h"
#include "tesk/core/expressions/ExpressionInternList.h"
#include "tesk/core/expressions/ExpressionLiterals.h"
#include "tesk/core/expressions/ExpressionParser.h"
#include "tesk/core/expressions/GlobalExpressionPropertyCollection.h"
#include "tesk/core/expressions/PropertyValue.h"

#include <gtest/gtest.h>

namespace tesk {

TEST(ExpressionShutdown, CleanupEmptiesTheGlobalsWhileHeldNodesLiveOn)
{
    ASSERT_TRUE(TeskApplication::Initialize(false));
    ExpressionNodeRef held;
    ASSERT_TRUE(ParseExpression(held, L"shutdownName + 1 == true", nullptr, nullptr));
    PropertyValue* global = GetGlobalExpressionPropertyCollection().Find(L"shutdownName");
    ASSERT_NE(nullptr, global);
    global->SetNumber(0);
    EXPECT_STREQ(L"true", held->GetText());
    EXPECT_EQ(2, GetBinaryOperatorInternList().GetCount());

    TeskApplication::Shutdown();

    // A later use builds new, empty ones.
    EXPECT_EQ(nullptr, GetGlobalExpressionPropertyCollection().Find(L"shutdownName"));
    EXPECT_EQ(0, GetBinaryOperatorInternList().GetCount());
    // The expression still holds its property, which still propagates.
    global->SetNumber(5);
    EXPECT_STREQ(L"false", held->GetText());
    held.Reset();  // leaves lists that no longer know it
    EXPECT_EQ(0, GetBinaryOperatorInternList().GetCount());
}

}  // namespace tesk
