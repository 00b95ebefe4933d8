#include "platform/camera.h"

#include <QCamera>
#include <QCameraDevice>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>
#include <QWidget>

Camera::Camera(QObject* parent) : QObject(parent) {}

Camera::~Camera() { close(); }

bool Camera::start(QWidget* frame) {
    close();
    frame_ = frame;
    frame->installEventFilter(this);
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull()) {
        show_notice(QStringLiteral("未检测到摄像头"));
        return false;
    }
    auto* video = new QVideoWidget(frame);
    show_in_frame(video);
    camera_ = std::make_unique<QCamera>(device);
    session_ = std::make_unique<QMediaCaptureSession>();
    session_->setCamera(camera_.get());
    session_->setVideoOutput(video);
    connect(video->videoSink(), &QVideoSink::videoFrameChanged, this, &Camera::keep_frame);
    // A camera that fails after starting leaves its reason in the frame instead of a frozen preview.
    connect(camera_.get(), &QCamera::errorOccurred, this,
            [this](QCamera::Error, const QString& reason) { show_notice(reason); });
    camera_->start();
    return true;
}

bool Camera::save_picture(const QString& path) const {
    const QImage picture = last_frame_.toImage();
    return !picture.isNull() && picture.save(path);
}

void Camera::close() {
    if (camera_)
        camera_->stop();
    session_.reset();
    camera_.reset();
    delete view_;
    if (frame_)
        frame_->removeEventFilter(this);
    frame_.clear();
    last_frame_ = QVideoFrame();
}

bool Camera::eventFilter(QObject* watched, QEvent* event) {
    if (watched == frame_ && event->type() == QEvent::Resize && view_)
        view_->setGeometry(frame_->rect());
    return QObject::eventFilter(watched, event);
}

void Camera::show_in_frame(QWidget* child) {
    delete view_;
    view_ = child;
    child->setGeometry(frame_->rect());
    child->raise();
    child->show();
}

void Camera::show_notice(const QString& text) {
    if (camera_)
        camera_->stop();
    if (session_)
        session_->setVideoOutput(nullptr);
    last_frame_ = QVideoFrame();
    auto* notice = new QLabel(text, frame_);
    notice->setAlignment(Qt::AlignCenter);
    notice->setWordWrap(true);
    show_in_frame(notice);
}

void Camera::keep_frame(const QVideoFrame& frame) { last_frame_ = frame; }
