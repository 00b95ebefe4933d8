/*
 * Runs the FTP upload and delete functions against a local server and compares the files that
 * arrive there. Each call reports through a result with a success flag and an error text, which is
 * empty after a successful upload. The fixture starts a server for each test. Some tests then
 * change environment variables to make the client fail by a wrong password or an unreachable port.
 */
#include "platform/ftp_client.h"
#include "support/file_helpers.h"
#include "support/photo_ftp_server.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
class FtpClientTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ftp.start()); }

    PhotoFtpServer ftp;
};

QByteArray photo_bytes() {
    QByteArray bytes;
    // As 7 is odd, i * 7 % 256 runs through all 256 byte values, zero and line breaks included. A
    // transfer that treats the data as text would change some of them.
    for (int i = 0; i < 70000; ++i)
        bytes += char(i * 7 % 256);
    return bytes;
}

TEST_F(FtpClientTest, UploadLandsByteForByteInThePictureFolder) {
    const QByteArray bytes = photo_bytes();
    const FtpResult result = ftp_upload_bytes(bytes, QStringLiteral("YWNjdDE=.jpg"));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_TRUE(result.error.isEmpty());
    EXPECT_EQ(file_bytes(ftp.remote(QStringLiteral("YWNjdDE=.jpg"))), bytes);
}

TEST_F(FtpClientTest, UploadOfALocalFileReplacesTheRemoteOne) {
    QTemporaryDir local;
    const QString path = local.filePath(QStringLiteral("photo.jpg"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The length is given because the data holds a zero byte, at which a plain C string would end:
    // 2 + 11 + 2 = 15 bytes.
    file.write(QByteArray("\xff\xd8 new photo \x00\x01", 15));
    file.close();
    // At 25 bytes this is longer than the 15 that replace it. Writing over it without cutting it
    // off would leave 10 old bytes at the end.
    ASSERT_TRUE(ftp_upload_bytes("an older and longer photo", QStringLiteral("acct1logo.jpg")).ok);
    const FtpResult result = ftp_upload_file(path, QStringLiteral("acct1logo.jpg"));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(file_bytes(ftp.remote(QStringLiteral("acct1logo.jpg"))), file_bytes(path));
    EXPECT_FALSE(ftp_upload_file(local.filePath(QStringLiteral("missing.jpg")), QStringLiteral("x.jpg")).ok);
}

TEST_F(FtpClientTest, DeleteRemovesTheFileAndAMissingOneFails) {
    ASSERT_TRUE(ftp_upload_bytes("qr", QStringLiteral("acct1erweima.jpg")).ok);
    ASSERT_TRUE(QFile::exists(ftp.remote(QStringLiteral("acct1erweima.jpg"))));
    const FtpResult removed = ftp_delete_file(QStringLiteral("acct1erweima.jpg"));
    ASSERT_TRUE(removed.ok) << removed.error.toStdString();
    EXPECT_FALSE(QFile::exists(ftp.remote(QStringLiteral("acct1erweima.jpg"))));
    // Deleting is not silently repeatable: a file that is already gone gives a failure with a
    // text.
    const FtpResult again = ftp_delete_file(QStringLiteral("acct1erweima.jpg"));
    EXPECT_FALSE(again.ok);
    EXPECT_FALSE(again.error.isEmpty());
}

TEST_F(FtpClientTest, WrongPasswordFailsWithAnErrorThatHoldsNoPassword) {
    // Changed after the server has started, so the client logs in with a password the server does
    // not accept.
    qputenv("QELMAR_PHOTO_FTP_PASSWORD", "wrong-pass");
    const FtpResult result = ftp_upload_bytes("photo", QStringLiteral("p.jpg"));
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_FALSE(result.error.contains(QStringLiteral("wrong-pass")));
    EXPECT_FALSE(QFile::exists(ftp.remote(QStringLiteral("p.jpg"))));
}

TEST_F(FtpClientTest, UnsafeRemoteNamesAreRefusedWithoutContactingTheServer) {
    // A port nobody listens on: a refusal must come before any connection attempt.
    qputenv("QELMAR_PHOTO_FTP_URL", "ftp://127.0.0.1:1/");
    // Parent paths, both kinds of slash and an empty name are refused. In the last name the line
    // break would end the FTP command and turn the rest into a second one, DELE b.jpg.
    const QString names[] = {QStringLiteral("../x.jpg"), QStringLiteral("a/b.jpg"), QStringLiteral("a\\b.jpg"),
                             QStringLiteral(".."), QStringLiteral(""), QStringLiteral("a.jpg\r\nDELE b.jpg")};
    for (const QString& name : names) {
        EXPECT_FALSE(is_plain_file_name(name)) << name.toStdString();
        const FtpResult upload = ftp_upload_bytes("x", name);
        const FtpResult remove = ftp_delete_file(name);
        EXPECT_FALSE(upload.ok);
        EXPECT_FALSE(remove.ok);
        // Failure alone would prove little, since connecting to this port fails as well. The start
        // of the text shows that the name was the reason.
        EXPECT_TRUE(upload.error.startsWith(QStringLiteral("remote name refused"))) << upload.error.toStdString();
        EXPECT_TRUE(remove.error.startsWith(QStringLiteral("remote name refused"))) << remove.error.toStdString();
    }
    EXPECT_TRUE(is_plain_file_name(QStringLiteral("YWNjdDE=.jpg")));
}

TEST_F(FtpClientTest, NoServerFailsWithinTheTimeout) {
    qputenv("QELMAR_PHOTO_FTP_URL", "ftp://127.0.0.1:1/");
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(ftp_upload_bytes("x", QStringLiteral("x.jpg")).ok);
    // In milliseconds: an unreachable server must give its failure within five seconds and not
    // block the caller for longer.
    EXPECT_LT(timer.elapsed(), 5000);
}
} // namespace
