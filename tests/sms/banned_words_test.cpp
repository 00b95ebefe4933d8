#include "sms/banned_words.h"

#include "core/gbk_text.h"
#include "support/qt_app.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
QStringList default_entries() {
    QStringList entries = from_gbk(default_banned_words()).split(QStringLiteral("\r\n"));
    entries.removeAll(QString());
    return entries;
}

class BannedWordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        qputenv("QELMAR_PROGRAM_FOLDER", folder.path().toLocal8Bit());
    }
    void TearDown() override { qunsetenv("QELMAR_PROGRAM_FOLDER"); }

    QTemporaryDir folder;
};
} // namespace

TEST(DefaultBannedWords, IsGbkWithCrLfLines) {
    const QByteArray list = default_banned_words();
    ASSERT_GT(list.size(), 1000);
    EXPECT_TRUE(list.endsWith("\r\n"));
    EXPECT_EQ(list.count("\n"), list.count("\r\n"));
    EXPECT_EQ(to_gbk(from_gbk(list)), list);
    EXPECT_GT(default_entries().size(), 150);
}

TEST_F(BannedWordsTest, FileHoldsTheBuiltInListAfterEachCheck) {
    const QString path = banned_words_file_path();
    EXPECT_EQ(path, folder.path() + QStringLiteral("/屏蔽字.txt"));
    for (const QByteArray& earlier : {QByteArray(), QByteArray("\xd5\xfd\xb3\xa3\r\n") /* 正常 */}) {
        if (!earlier.isNull()) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(earlier);
        }
        // An edited file must not change the outcome: the check writes the built-in list again.
        EXPECT_TRUE(check_banned_words_in(QStringLiteral("正常营业")).passed);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), default_banned_words());
    }
}

TEST_F(BannedWordsTest, NamesTheWordThatStandsFirstInTheList) {
    const QStringList entries = default_entries();
    const QString first = entries.at(0);
    const QString later = entries.at(20);
    // The later word comes first in the message; the list order decides.
    const BannedWordsCheck result = check_banned_words_in(later + QStringLiteral("，另有") + first);
    EXPECT_FALSE(result.passed);
    EXPECT_EQ(result.word, first);
    EXPECT_EQ(result.label_text, QStringLiteral("未通过"));
    EXPECT_EQ(result.label_colour, QColor(255, 0, 0));
    EXPECT_EQ(result.status_text, QStringLiteral("检测到屏蔽字:") + first + QStringLiteral(" 请修改！"));
}

TEST_F(BannedWordsTest, FindsWordsAnywhereInTheText) {
    struct Case {
        QString text;
        QString word;
    };
    const Case cases[] = {
        {QStringLiteral("本店可代开发票"), QStringLiteral("代开发票")},
        {QStringLiteral("最新百家乐玩法"), QStringLiteral("百家乐")},
        {QStringLiteral("详情见 http://t.cn/abc 回复TD退订"), QStringLiteral("t.cn")},
        // "赌场" stands before "网上赌场" in the list, and is found inside it.
        {QStringLiteral("网上赌场开业"), QStringLiteral("赌场")},
    };
    for (const Case& c : cases) {
        const BannedWordsCheck result = check_banned_words_in(c.text);
        EXPECT_FALSE(result.passed) << c.text.toStdString();
        EXPECT_EQ(result.word, c.word) << c.text.toStdString();
    }
}

TEST_F(BannedWordsTest, CleanOrEmptyTextPassesGreen) {
    for (const QString& text : {QStringLiteral("尊敬的会员，本周六全场八折，欢迎光临！回复TD退订"), QString()}) {
        const BannedWordsCheck result = check_banned_words_in(text);
        EXPECT_TRUE(result.passed);
        EXPECT_TRUE(result.word.isEmpty());
        EXPECT_EQ(result.label_text, QStringLiteral("通过"));
        EXPECT_EQ(result.label_colour, QColor(0, 255, 0));
        EXPECT_TRUE(result.status_text.isEmpty());
    }
}

TEST_F(BannedWordsTest, UnwritableFolderStillChecksAgainstTheBuiltInList) {
    // A plain file where the program folder should be: the list file can be neither written nor read.
    const QString blocker = folder.path() + QStringLiteral("/not_a_folder");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    qputenv("QELMAR_PROGRAM_FOLDER", blocker.toLocal8Bit());
    EXPECT_EQ(check_banned_words_in(QStringLiteral("时时彩开奖")).word, QStringLiteral("时时彩"));
    EXPECT_TRUE(check_banned_words_in(QStringLiteral("欢迎光临")).passed);
}

TEST_F(BannedWordsTest, AdapterSetsLabelAndStatusOnlyOnAHit) {
    test_application();
    QLabel label;
    QString status = QStringLiteral("之前的状态");
    const auto show_status = [&status](const QString& text) { status = text; };

    check_sms_banned_words(QStringLiteral("欢迎光临"), &label, show_status);
    EXPECT_EQ(label.text(), QStringLiteral("通过"));
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0, 255, 0));
    EXPECT_EQ(status, QStringLiteral("之前的状态"));

    check_sms_banned_words(QStringLiteral("特价：一肖中特"), &label, show_status);
    EXPECT_EQ(label.text(), QStringLiteral("未通过"));
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(status, QStringLiteral("检测到屏蔽字:一肖中特 请修改！"));
}
