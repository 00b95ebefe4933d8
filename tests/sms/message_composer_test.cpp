// The message editor: preview, count and counter line, the warning over 400 characters, the check.
#include "sms/message_composer.h"

#include "support/message_recorder.h"
#include "support/qt_app.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class Composer : public testing::Test {
protected:
    void SetUp() override {
        test_application();
        ASSERT_TRUE(folder.isValid());
        qputenv("QELMAR_PROGRAM_FOLDER", folder.path().toLocal8Bit());
    }
    void TearDown() override { qunsetenv("QELMAR_PROGRAM_FOLDER"); }

    QTemporaryDir folder;
    MessageRecorder recorder;
};
} // namespace

TEST_F(Composer, CountsThePreviewInMessagesOfSixtySeven) {
    // The signature brackets and "退订回复TD" count: 10 characters around a 2-character signature.
    const struct {
        QString signature;
        int content_length;
        int characters;
        int messages;
    } cases[] = {{"小店", 57, 67, 1}, {"小店", 58, 68, 2}, {"小店", 124, 134, 2}, {"小店", 125, 135, 3},
                 {"休闲会馆", 0, 12, 1}, {"", 0, 8, 1}};
    MessageComposer composer;
    for (const auto& c : cases) {
        composer.set_texts(c.signature, QString(c.content_length, QChar(u'Ａ')));
        EXPECT_EQ(composer.character_count(), c.characters) << c.content_length;
        EXPECT_EQ(composer.messages_per_recipient(), c.messages) << c.content_length;
        EXPECT_EQ(composer.preview_field()->toPlainText(), QStringLiteral("【") + c.signature + QStringLiteral("】")
                                                                 + QString(c.content_length, QChar(u'Ａ'))
                                                                 + QStringLiteral("退订回复TD"));
        EXPECT_EQ(composer.counter_label()->text(), QStringLiteral("67字为一条，您已编辑%1个字，计数%2条")
                                                        .arg(c.characters)
                                                        .arg(c.messages));
    }
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(Composer, WarnsOnceWhenTheTextGoesOverFourHundred) {
    MessageComposer composer;
    composer.signature_field()->setText(QStringLiteral("小店"));
    composer.content_field()->setPlainText(QString(390, QChar(u'字'))); // 400 characters: quiet
    EXPECT_EQ(composer.character_count(), 400);
    EXPECT_TRUE(recorder.messages.isEmpty());
    composer.content_field()->insertPlainText(QStringLiteral("多"));
    composer.content_field()->insertPlainText(QStringLiteral("更多"));
    EXPECT_EQ(recorder.messages, QStringList{kTooLongMessage});
    EXPECT_EQ(composer.character_count(), 403); // the text stays as typed
    composer.content_field()->setPlainText(QString(390, QChar(u'字')));
    composer.content_field()->insertPlainText(QStringLiteral("多"));
    EXPECT_EQ(recorder.messages, (QStringList{kTooLongMessage, kTooLongMessage}));
}

TEST_F(Composer, CheckPassesUntilTheNextEdit) {
    MessageComposer composer;
    composer.set_texts(QStringLiteral("小店"), QStringLiteral("周末八折"));
    EXPECT_FALSE(composer.check_passed());
    composer.check_button()->click();
    EXPECT_TRUE(composer.check_passed());
    EXPECT_EQ(composer.result_label()->text(), QStringLiteral("通过"));
    composer.signature_field()->setText(QStringLiteral("小店A"));
    EXPECT_FALSE(composer.check_passed());
    EXPECT_TRUE(composer.result_label()->text().isEmpty());
    composer.content_field()->setPlainText(QStringLiteral("代开发票"));
    composer.check_banned_words();
    EXPECT_EQ(composer.result_label()->text(), QStringLiteral("未通过"));
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_TRUE(recorder.messages[0].startsWith(QStringLiteral("检测到屏蔽字:")));
    EXPECT_EQ(recorder.kinds[0], MessageKind::Status); // the main window's status field, not a modal
}

TEST_F(Composer, HintButtonsShowTheirTexts) {
    MessageComposer composer;
    composer.preview_hint_button()->click();
    composer.check_hint_button()->click();
    composer.signature_hint_button()->click();
    ASSERT_EQ(recorder.messages.size(), 3);
    EXPECT_TRUE(recorder.messages[0].startsWith(QStringLiteral("这里显示的内容是完整的您需要发送的内容")));
    EXPECT_EQ(recorder.messages[1], QStringLiteral("编辑好短信内容后请点击检查屏蔽字，如包含屏蔽字请酌情修改。"));
    EXPECT_TRUE(recorder.messages[2].startsWith(QStringLiteral("短信签名是营销短信必须带有的")));
}
