#include "sms/message_length.h"

#include <gtest/gtest.h>

TEST(MessageLength, PreviewWrapsTheTextInSignatureAndUnsubscribeNote) {
    EXPECT_EQ(message_preview(QStringLiteral("小店"), QStringLiteral("明天见")), QStringLiteral("【小店】明天见退订回复TD"));
}

TEST(MessageLength, CharactersCountChineseAndAsciiAsOneEach) {
    const struct {
        QString text;
        int characters;
    } cases[] = {
        {QString(), 0},
        {QStringLiteral("abc"), 3},
        {QStringLiteral("会员"), 2},
        {QStringLiteral("【小店】a1退订回复TD"), 12},
    };
    for (const auto& c : cases)
        EXPECT_EQ(message_character_count(c.text), c.characters) << c.text.toStdString();
}

TEST(MessageLength, EveryStartedSixtySevenCharactersIsOneMessage) {
    const struct {
        int characters;
        int messages;
    } cases[] = {{0, 0}, {1, 1}, {66, 1}, {67, 1}, {68, 2}, {134, 2}, {135, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(message_count(c.characters), c.messages) << c.characters;
}

TEST(MessageLength, HintCountsThePreview) {
    EXPECT_EQ(message_length_hint(QString(67, QChar(u'字'))), QStringLiteral("67字为一条，您已编辑67个字，计数1条"));
    EXPECT_EQ(message_length_hint(QString(68, QChar(u'a'))), QStringLiteral("67字为一条，您已编辑68个字，计数2条"));
    EXPECT_EQ(message_length_hint(QString()), QStringLiteral("67字为一条，您已编辑0个字，计数0条"));
    EXPECT_EQ(message_length_hint(message_preview(QStringLiteral("店"), QString(55, QChar(u'好')))),
              QStringLiteral("67字为一条，您已编辑64个字，计数1条"));
}
