// The receipt settings window against the real qelmar-server and a loopback FTP photo server: the logo
// and QR picture removal and the paper width.
#include "app/offline_guard.h"
#include "data/global_objects.h"
#include "data/local_files.h"
#include "data/server_link.h"
#include "settings/receipt_settings.h"
#include "settings/receipt_settings_store.h"

#include "support/file_helpers.h"
#include "support/local_table_rows.h"
#include "support/message_recorder.h"
#include "support/photo_ftp_server.h"
#include "support/qt_app.h"
#include "support/test_server.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {
// The tests work the window through its buttons and methods, then check what came of it in up to
// four places: picture files on the FTP server, picture files on this machine, rows in this table
// on the server, and rows in its local copy. Messages go to a recorder, and an empty recorder
// counts as success. The session is shared by the whole program, so the fixture resets what a test
// changes in it.
const QString kSettings = QStringLiteral("系统设置表");
// Row literals below follow this order. 备用1 goes from 有 to empty when the logo is removed, and 备用3
// holds the paper width.
const QStringList kSettingsFields{"是否出存根", "备用1", "备用3", "授权账号", "授权门店"};

class ReceiptSettings : public testing::Test {
protected:
    // The Qt application comes first because the pictures and windows need it. Both servers must
    // be up before the pictures are stored and a window opens.
    void SetUp() override {
        test_application();
        ASSERT_TRUE(open_test_store(server));
        ASSERT_TRUE(ftp.start());
        // Both pictures are put in both places, so a test can tell which of the four files a
        // removal touched.
        for (const char* name : {"acct1logo.jpg", "acct1erweima.jpg"}) {
            ASSERT_TRUE(save_picture(remote(name), Qt::black, {16, 16}));
            ASSERT_TRUE(save_picture(member_photo_folder() + "/" + name, Qt::black, {16, 16}));
        }
    }
    // The link is closed while the server still exists, since the fixture's members are destroyed
    // after this. The offline flag would otherwise carry over into the next test.
    void TearDown() override {
        disconnect_server();
        session().offline = false;
    }
    StoreSession& session() { return program_session(); }
    QString remote(const QString& name) const { return ftp.remote(name); }
    static bool local_picture(const QString& name) { return QFile::exists(member_photo_folder() + "/" + name); }
    // The local copy holds two rows for 总店 and one for 分店, so a test can see that duplicates
    // change together and the other store's row does not. 分店 has stub 否 on the server but 是
    // locally, which keeps the two sides apart in the comparisons.
    void seed_settings() {
        ASSERT_TRUE(server.insert_row(kSettings, kSettingsFields, {"是", "有", "58mm", "acct1", "总店"}));
        ASSERT_TRUE(server.insert_row(kSettings, kSettingsFields, {"否", "有", "58mm", "acct1", "分店"}));
        for (const char* store : {"总店", "分店", "总店"})
            ASSERT_TRUE(seed_local_row(kSettings, {{"是否出存根", "是"}, {"备用1", "有"}, {"备用3", "58mm"},
                                                   {"授权账号", "acct1"}, {"授权门店", store}}));
    }

    TestServer server;
    MessageRecorder recorder;
    PhotoFtpServer ftp;
};
} // namespace

TEST_F(ReceiptSettings, ClearingTheLogoRemovesItEverywhereAndStoresTheWidth) {
    seed_settings();
    ReceiptSettingsWindow window(session());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("小票设置"));
    EXPECT_TRUE(window.width_58_button()->isChecked());
    EXPECT_FALSE(window.logo_preview()->pixmap().isNull());
    EXPECT_FALSE(window.qr_preview()->pixmap().isNull());
    // The width is ticked but not saved, so the 80mm found below must have come from the logo
    // removal.
    window.width_80_button()->setChecked(true);
    window.clear_logo_button()->click();

    EXPECT_TRUE(recorder.messages.isEmpty());
    EXPECT_FALSE(QFile::exists(remote("acct1logo.jpg")));
    EXPECT_FALSE(local_picture("acct1logo.jpg"));
    EXPECT_TRUE(QFile::exists(remote("acct1erweima.jpg")));
    EXPECT_TRUE(local_picture("acct1erweima.jpg"));
    EXPECT_EQ(server.rows(kSettings, kSettingsFields),
              (QList<QStringList>{{"是", "", "80mm", "acct1", "总店"}, {"否", "有", "58mm", "acct1", "分店"}}));
    // Both local rows of 总店 lose the logo mark and get 80mm, while 分店 keeps 有 and 58mm.
    EXPECT_EQ(local_rows(kSettings, kSettingsFields),
              (QList<QStringList>{{"是", "", "80mm", "acct1", "总店"},
                                  {"是", "有", "58mm", "acct1", "分店"},
                                  {"是", "", "80mm", "acct1", "总店"}}));
    EXPECT_EQ(receipt_settings::paper_width("acct1", "总店"), QStringLiteral("80mm"));
    EXPECT_TRUE(window.logo_preview()->pixmap().isNull());
    EXPECT_TRUE(window.clear_logo_button()->isEnabled());
    // A second removal finds nothing to delete and is no error.
    window.clear_logo();
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(ReceiptSettings, PaperWidthIsSavedOnTheServerAndInTheLocalRecord) {
    seed_settings();
    ReceiptSettingsWindow window(session());
    window.width_80_button()->setChecked(true);
    window.save_button()->click();
    // Saving the width leaves 备用1 at 有, unlike removing the logo.
    EXPECT_EQ(server.rows(kSettings, kSettingsFields).first(), (QStringList{"是", "有", "80mm", "acct1", "总店"}));
    EXPECT_EQ(receipt_settings::paper_width("acct1", "总店"), QStringLiteral("80mm"));
    EXPECT_TRUE(local_picture("acct1logo.jpg"));

    // A new window has to read the stored width: 80mm is ticked although the seed was 58mm.
    ReceiptSettingsWindow reopened(session());
    EXPECT_TRUE(reopened.width_80_button()->isChecked());
    reopened.width_58_button()->setChecked(true);
    reopened.save_paper_width();
    EXPECT_EQ(server.rows(kSettings, kSettingsFields).first(), (QStringList{"是", "有", "58mm", "acct1", "总店"}));
    // Index 2 is the second local row of 总店, so the save reached the duplicate too.
    EXPECT_EQ(local_rows(kSettings, kSettingsFields)[2], (QStringList{"是", "有", "58mm", "acct1", "总店"}));
    EXPECT_TRUE(reopened.save_button()->isEnabled());
    EXPECT_TRUE(recorder.messages.isEmpty());
}

// Nothing is seeded here, so the save has no row to update and has to make one.
TEST_F(ReceiptSettings, AStoreWithoutSettingsRecordsGetsOne) {
    ReceiptSettingsWindow window(session());
    window.width_80_button()->setChecked(true);
    window.save_paper_width();
    // The row the paper width makes first holds the store's defaults too: no stub, icons of 110.
    EXPECT_EQ(server.rows(kSettings, kSettingsFields), (QList<QStringList>{{"否", "", "80mm", "acct1", "总店"}}));
    EXPECT_EQ(server.rows(kSettings, {"图标大小"}), (QList<QStringList>{{"110"}}));
    EXPECT_EQ(receipt_settings::paper_width("acct1", "总店"), QStringLiteral("80mm"));
}

TEST_F(ReceiptSettings, ClearingTheQrPictureLeavesTheLogoAndTheSettings) {
    seed_settings();
    ReceiptSettingsWindow window(session());
    window.clear_qr_button()->click();
    EXPECT_FALSE(QFile::exists(remote("acct1erweima.jpg")));
    EXPECT_FALSE(local_picture("acct1erweima.jpg"));
    EXPECT_TRUE(QFile::exists(remote("acct1logo.jpg")));
    EXPECT_TRUE(local_picture("acct1logo.jpg"));
    EXPECT_TRUE(window.qr_preview()->pixmap().isNull());
    // The 有 in 备用1 belongs to the logo, so removing the QR picture leaves it and the width alone.
    EXPECT_EQ(server.rows(kSettings, kSettingsFields).first(), (QStringList{"是", "有", "58mm", "acct1", "总店"}));
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(ReceiptSettings, WithoutTheServerTheLogoGoesButTheSettingsStay) {
    seed_settings();
    // The offline pass must run first, because the second pass stops the server and nothing starts
    // it again.
    for (bool offline : {true, false}) {
        // The first pass deletes the local logo, so each pass puts it back.
        ASSERT_TRUE(save_picture(member_photo_folder() + "/acct1logo.jpg", Qt::black, {16, 16}));
        recorder.messages.clear();
        session().offline = offline;
        if (!offline)
            server.stop();
        ReceiptSettingsWindow window(session());
        window.width_80_button()->setChecked(true);
        window.clear_logo();
        EXPECT_FALSE(local_picture("acct1logo.jpg"));
        // The two passes differ in the message: a chosen offline state is refused, while an
        // unreachable server is a failed connection.
        EXPECT_EQ(recorder.messages, QStringList{offline ? kOfflineOperationRefused : kConnectFailedMessage});
        // The ticked 80mm is dropped along with the refused settings change, although the local
        // picture is already gone.
        EXPECT_EQ(receipt_settings::paper_width("acct1", "总店"), QStringLiteral("58mm"));
        EXPECT_EQ(local_rows(kSettings, kSettingsFields).first(), (QStringList{"是", "有", "58mm", "acct1", "总店"}));
        EXPECT_TRUE(window.clear_logo_button()->isEnabled());
    }
}
