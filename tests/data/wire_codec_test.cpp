/*
 * Checks the byte formats in memory, without a socket: values packed into a payload, payloads cut
 * out of a stream as frames, and record sets carried as bytes. Most tests encode and decode again
 * and compare, while a few compare with bytes built by hand, so that a matching mistake in both
 * directions would show. Damaged input has to be refused as a whole, not decoded in part.
 */
#include "core/byte_buffers.h"
#include "core/gbk_text.h"
#include "protocol/record_set.h"
#include "protocol/wire_codec.h"

#include <gtest/gtest.h>

TEST(WireCodec, PacketRoundTripKeepsNineValuesInOrder) {
    const WireValues packet = make_request_packet(QStringLiteral("{1}{账号}{总店}"), QStringLiteral("tok"));
    const auto decoded = decode_values(encode_values(packet));
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->size(), 9);
    EXPECT_EQ(*decoded, packet);
    EXPECT_EQ((*decoded)[0].as_text(), QStringLiteral("&"));
    EXPECT_EQ((*decoded)[1].as_text(), QStringLiteral("内部指令"));
    EXPECT_EQ((*decoded)[2].as_text(), QStringLiteral("$请求记录集"));
    EXPECT_EQ((*decoded)[3].as_text(), QStringLiteral("随便写一个表"));
    EXPECT_EQ((*decoded)[4].as_text(), QStringLiteral("{1}{账号}{总店}"));
    EXPECT_EQ((*decoded)[5].integer, 1);
    EXPECT_EQ((*decoded)[6].as_text(), QStringLiteral("tok"));
    EXPECT_TRUE((*decoded)[7].bytes.isEmpty());
    // Compares the stored bytes, since as_text() converts back and would not show which encoding
    // was used.
    EXPECT_TRUE((*decoded)[4].bytes == QByteArray("{1}{\xd5\xcb\xba\xc5}{\xd7\xdc\xb5\xea}")); // GBK on the wire
}

TEST(WireCodec, EmptyTextsTravelAsEmpty) {
    const WireValues packet = make_request_packet(QString(), QString());
    const auto decoded = decode_values(encode_values(packet));
    ASSERT_TRUE(decoded);
    EXPECT_EQ((*decoded)[4].as_text(), QString());
    EXPECT_EQ((*decoded)[6].as_text(), QString());
}

TEST(WireCodec, BatchCarriesEveryText) {
    // The last text is empty and must come back as a third item, not vanish from the list.
    const QStringList texts{QStringLiteral("{1}{a}"), QStringLiteral("{37}{b}"), QString()};
    const auto decoded = decode_values(encode_values(make_batch_packet(texts, QStringLiteral("t"))));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(batch_texts(*decoded), texts);
}

TEST(WireCodec, BatchHoldsMoreTextsThanAPacketHasValues) {
    QStringList texts;
    for (int i = 0; i < 500; ++i)
        texts << QStringLiteral("{1}{第%1笔}").arg(i);
    const WireValues packet = make_batch_packet(texts, QStringLiteral("t"));
    const auto decoded = decode_values(encode_values(packet));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(batch_texts(*decoded), texts);
    // One value over the limit. The 500 texts above pass because a batch is not bound by this
    // limit on values.
    QList<WireValue> values(kMaxFrameValues + 1, WireValue::text(QStringLiteral("x")));
    EXPECT_FALSE(decode_values(encode_values(values))) << "a packet itself keeps its limit";
}

TEST(WireCodec, TruncatedOrPaddedPayloadIsRefused) {
    const QByteArray payload = encode_values(make_request_packet(QStringLiteral("{1}{x}"), QString()));
    // Tries each shorter prefix, from no bytes at all to one byte missing. The extra byte after
    // the loop shows that decoding must also use up the whole payload.
    for (qsizetype cut = 0; cut < payload.size(); ++cut)
        EXPECT_FALSE(decode_values(QByteArrayView(payload).first(cut))) << "cut at " << cut;
    EXPECT_FALSE(decode_values(payload + "x"));
    QByteArray unknown_kind = payload;
    // The first four bytes are the count of values, so byte 4 is the kind of the first value.
    unknown_kind[4] = 9;
    EXPECT_FALSE(decode_values(unknown_kind));
    // A count with no values behind it.
    QByteArray too_many("\x00\x00\x10\x00", 4);
    EXPECT_FALSE(decode_values(too_many));
}

TEST(FrameReader, CutsStreamIntoFramesAcrossChunks) {
    // The middle frame has no content, so next() must tell an empty frame from no frame yet.
    const QByteArray stream = frame_payload("first") + frame_payload("") + frame_payload("third");
    FrameReader reader;
    QList<QByteArray> frames;
    for (char byte : stream) {
        // Feeding one byte at a time splits the length as well as the content. The inner loop
        // takes out each frame as soon as it is complete.
        reader.append(QByteArrayView(&byte, 1));
        while (auto frame = reader.next())
            frames << *frame;
    }
    EXPECT_EQ(frames, (QList<QByteArray>{"first", "", "third"}));
}

TEST(FrameReader, OversizedFrameFailsTheStream) {
    FrameReader reader(100);
    reader.append(QByteArray("\x00\x00\x00\x65", 4)); // 101 bytes announced
    EXPECT_FALSE(reader.next());
    EXPECT_TRUE(reader.failed());
    // A good frame afterwards does not revive the reader: once a frame is refused, the start of
    // the next one is no longer known.
    reader.append(frame_payload("ok"));
    EXPECT_FALSE(reader.next());
}

TEST(RecordSetCodec, RoundTripAndReadByName) {
    const RecordSet records({QStringLiteral("姓名"), QStringLiteral("职务")},
                            {{QStringLiteral("张三"), QStringLiteral("管理")}, {QStringLiteral("李四"), QString()}});
    auto decoded = RecordSet::decode(records.encode());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, records);
    EXPECT_EQ(decoded->record_count(), 2);
    EXPECT_EQ(decoded->field(QStringLiteral("姓名")), QStringLiteral("张三"));
    // Reading starts on the first row. Past the last row, field() gives an empty text, just as it
    // does for an unknown name.
    decoded->move_next();
    EXPECT_EQ(decoded->field(QStringLiteral("姓名")), QStringLiteral("李四"));
    EXPECT_EQ(decoded->field(QStringLiteral("没有")), QString());
    decoded->move_next();
    EXPECT_TRUE(decoded->eof());
    EXPECT_EQ(decoded->field(QStringLiteral("姓名")), QString());
}

TEST(RecordSetCodec, EachValueIsItsSizeAndItsGbkBytes) {
    // ASCII, Chinese, both, none, and characters GBK cannot hold (sent as "?").
    const QStringList values{QStringLiteral("0138"), QStringLiteral("会员资料"), QStringLiteral("卡A-9号"), QString(),
                             QStringLiteral("😀é"), QString(300, u'储')};
    // Built by hand: the number of fields, the size and bytes of each name, the number of rows,
    // then the size and bytes of each value. Sizes count GBK bytes, not characters: 卡A-9号 is 2 + 3
    // + 2 = 7, and the 300 characters at the end make 600, more than one byte could hold.
    QByteArray expected;
    put_u32(expected, 1);
    put_u32(expected, 1);
    expected.append(1, 'v');
    put_u32(expected, quint32(values.size()));
    for (const QString& value : values) {
        const QByteArray bytes = to_gbk(value);
        put_u32(expected, quint32(bytes.size()));
        expected.append(bytes);
    }
    QList<QStringList> rows;
    for (const QString& value : values)
        rows << QStringList{value};
    EXPECT_EQ(RecordSet({QStringLiteral("v")}, rows).encode(), expected);
}

TEST(RecordSetCodec, NoRowsGivesEmptyFieldsAndBrokenBytesAreRefused) {
    const RecordSet empty({QStringLiteral("日期")}, {});
    const QByteArray bytes = empty.encode();
    auto decoded = RecordSet::decode(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->record_count(), 0);
    EXPECT_EQ(decoded->field(QStringLiteral("日期")), QString());
    const QByteArray full = RecordSet({QStringLiteral("a")}, {{QStringLiteral("值")}}).encode();
    // Starts at 1, so empty input is left out of this check.
    for (qsizetype cut = 1; cut < full.size(); ++cut)
        EXPECT_FALSE(RecordSet::decode(QByteArrayView(full).first(cut))) << cut;
    // The largest possible field count with nothing after it, which must be refused rather than
    // believed.
    EXPECT_FALSE(RecordSet::decode(QByteArray("\xff\xff\xff\xff", 4)));
}
