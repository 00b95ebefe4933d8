#include "core/text_helpers.h"

#include <gtest/gtest.h>

TEST(TextHelpers, LengthCountsGbkBytes) {
    EXPECT_EQ(text_length(QString()), 0);
    EXPECT_EQ(text_length(QStringLiteral("abc")), 3);
    EXPECT_EQ(text_length(QStringLiteral("会员卡")), 6);
    EXPECT_EQ(text_length(QStringLiteral("A会")), 3);
}
