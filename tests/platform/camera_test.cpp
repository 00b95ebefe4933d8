/*
 * Checks what a camera object does on a machine that has no camera. Starting it returns false and
 * puts a notice label into the given frame, and closing it takes the label out again. The fixture
 * owns a visible frame, and the tests find the notice by searching that frame's children.
 */
#include "platform/camera.h"

#include "support/qt_app.h"

#include <QFile>
#include <QLabel>
#include <QCameraDevice>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_application();
        // Skipping here also skips the test body, so the frame, not yet made, is never touched.
        if (!QMediaDevices::videoInputs().isEmpty())
            GTEST_SKIP() << "this machine has a camera";
        frame_owner = std::make_unique<QWidget>();
        frame_owner->resize(240, 180);
        frame_owner->show();
    }

    QLabel* notice() { return frame().findChild<QLabel*>(); }
    QWidget& frame() { return *frame_owner; }

    std::unique_ptr<QWidget> frame_owner;   // made after the application
};
} // namespace

TEST_F(CameraTest, WithoutACameraTheFrameSaysSo) {
    Camera camera;
    EXPECT_FALSE(camera.start(&frame()));
    QLabel* label = notice();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("未检测到摄像头"));
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->geometry(), frame().rect());
    // The notice must follow the frame's size, not just fit it once.
    frame().resize(300, 200);
    EXPECT_EQ(label->geometry(), frame().rect());
}

TEST_F(CameraTest, WithoutACameraNoPictureIsTaken) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    Camera camera;
    camera.start(&frame());
    EXPECT_FALSE(camera.save_picture(path));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(CameraTest, CloseTakesTheNoticeOutOfTheFrame) {
    Camera camera;
    camera.start(&frame());
    camera.close();
    EXPECT_EQ(notice(), nullptr);
    camera.start(&frame());   // starting again shows one notice, not two
    EXPECT_EQ(frame().findChildren<QLabel*>().size(), 1);
}

TEST_F(CameraTest, AFrameDestroyedFirstLeavesTheCameraUsable) {
    Camera camera;
    {
        // Destroyed at the end of this block together with its child notice, so close() below must
        // not touch either of them.
        QWidget other;
        camera.start(&other);
    }
    camera.close();
    EXPECT_FALSE(camera.start(&frame()));
    EXPECT_NE(notice(), nullptr);
}
