// The desk's request ids: unique, and in the order they are made from one millisecond to the next.
#include "data/server_link.h"

#include <QDateTime>
#include <gtest/gtest.h>

TEST(RequestId, IdsOfLaterMillisecondsSortAfterAndNoneRepeats) {
    const QByteArray first = new_request_id();
    const QByteArray same_time = new_request_id();
    const qint64 made = QDateTime::currentMSecsSinceEpoch();
    while (QDateTime::currentMSecsSinceEpoch() <= made) {
    }
    const QByteArray later = new_request_id();
    ASSERT_EQ(first.size(), 16);
    EXPECT_NE(first, same_time);
    EXPECT_LT(first, later);
    EXPECT_LT(same_time, later);
    EXPECT_EQ(quint8(later[6]) >> 4, 7); // the version of a time-ordered UUID
}
