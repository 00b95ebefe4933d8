#pragma once
// Small file helpers of the tests: whole-file reads, permission bits, solid-colour pictures, a PDF's
// first page.
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QString>

#include <sys/stat.h>

// The bytes of a file, or `missing` when it cannot be read.
inline QByteArray file_bytes(const QString& path, const QByteArray& missing = {}) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : missing;
}

// The permission bits of a file (0 when there is none).
inline unsigned mode_of(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 0777 : 0;
}

// A picture of one colour.
inline QImage solid_picture(QColor colour, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Writes a picture of one colour as a JPEG file.
inline bool save_picture(const QString& path, QColor colour, QSize size) {
    return solid_picture(colour, size).save(path, "JPG");
}

// The first page of a PDF file at 10 pixels per mm, drawn by pdftoppm to `base`.png; null when it
// cannot be drawn.
inline QImage pdf_first_page(const QString& pdf, const QString& base) {
    QProcess process;
    process.start(QStringLiteral("pdftoppm"), {"-png", "-r", "254", "-singlefile", pdf, base});
    if (!process.waitForFinished(30000))
        return {};
    return QImage(base + QStringLiteral(".png"));
}
