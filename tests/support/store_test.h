#pragma once
// A test on the test store opened as 老板, left online and unlinked after each case.
#include "data/global_objects.h"
#include "data/server_link.h"

#include "support/qt_app.h"
#include "support/test_server.h"

#include <gtest/gtest.h>

class StoreTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(open_test_store(server)); }
    void TearDown() override {
        disconnect_server();
        session().offline = false;
    }
    StoreSession& session() { return program_session(); }

    QApplication& app = test_application(); // before the server and any window
    TestServer server;
};
