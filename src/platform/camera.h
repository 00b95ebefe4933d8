#pragma once
// The member-photo camera: a live preview inside a frame of a window, the picture taken to a file.
// Without a camera the frame says so and nothing can be taken.
#include <QObject>
#include <QPointer>
#include <QVideoFrame>
#include <memory>

class QCamera;
class QMediaCaptureSession;
class QWidget;

class Camera : public QObject {
    Q_OBJECT
public:
    explicit Camera(QObject* parent = nullptr);
    ~Camera() override;

    // Starts the preview of the default camera, filling the frame. False, with the frame showing
    // "未检测到摄像头", when the machine has no camera.
    bool start(QWidget* frame);
    // Writes the picture the preview shows now to the file (format from its suffix). False when there is
    // no picture yet or the file cannot be written.
    bool save_picture(const QString& path) const;
    // Stops the camera and takes the preview (or the notice) out of the frame.
    void close();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show_in_frame(QWidget* child);
    void show_notice(const QString& text);
    void keep_frame(const QVideoFrame& frame);

    QPointer<QWidget> frame_;
    QPointer<QWidget> view_;
    std::unique_ptr<QCamera> camera_;
    std::unique_ptr<QMediaCaptureSession> session_;
    QVideoFrame last_frame_;
};
