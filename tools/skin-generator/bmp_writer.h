#pragma once

#include <QImage>
#include <QString>

// Writes Windows bitmap files with a 40-byte information header, rows bottom-up and each row
// padded to a multiple of 4 bytes, exactly as the skin loader expects them.

// 24 bits per pixel from any image (alpha is ignored).
bool WriteBmp24(const QImage& image, const QString& path);

// 8 bits per pixel with a colour table of the image's colours (an indexed image).
bool WriteBmp8(const QImage& indexedImage, const QString& path);
