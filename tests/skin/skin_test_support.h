#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

// Test helpers shared by the skin tests.
namespace skin_test {

// A resource id that exists but is not a readable bitmap (skin_test_resources.qrc).
inline constexpr int kBrokenBitmapId = 9001;
// A resource id nothing uses.
inline constexpr int kMissingBitmapId = 9999;

// The bytes of image as a Windows bitmap file.
inline QByteArray BmpBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

inline QImage Filled(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

}  // namespace skin_test
