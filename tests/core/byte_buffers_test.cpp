#include "core/byte_buffers.h"

#include <gtest/gtest.h>

TEST(ByteBuffers, CountsTravelBigEndian) {
    QByteArray out("x");
    put_u32(out, 0x01020304u);
    put_u32(out, 0xFFFFFFFEu);
    ASSERT_EQ(out, QByteArray("x\x01\x02\x03\x04\xff\xff\xff\xfe", 9));
    EXPECT_EQ(get_u32(out.constData() + 1), 0x01020304u);
    EXPECT_EQ(get_u32(out.constData() + 5), 0xFFFFFFFEu);
}
