#pragma once
// A test on the test store opened as 老板, left online and unlinked after each case.
#include "data/global_objects.h"
#include "data/server_link.h"

#include "support/qt_app.h"
#include "support/test_server.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

class StoreTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(open_test_store(server)); }
    void TearDown() override {
        disconnect_server();
        session().offline = false;
    }
    static StoreSession& session() { return program_session(); }

    QApplication& app = test_application(); // before the server and any window
    TestServer server;
};

// A store test whose prints go into a PDF file of its own, with the stubs off.
class PrintingStoreTest : public StoreTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(pdf_dir.isValid());
        qputenv("QELMAR_PRINTING_PDF_FILE", pdf_path().toLocal8Bit());
        ASSERT_NO_FATAL_FAILURE(StoreTest::SetUp());
        session().stub_flag = QStringLiteral("否");
    }
    void TearDown() override {
        StoreTest::TearDown();
        qunsetenv("QELMAR_PRINTING_PDF_FILE");
    }
    QString pdf_path() const { return pdf_dir.filePath(QStringLiteral("receipt.pdf")); }

    QTemporaryDir pdf_dir;
};
