/*
 * Writes a QImage as an uncompressed Windows BMP file, either 24-bit true colour or 8-bit with a
 * palette. Both writers get the 14-byte file header and the 40-byte information header from
 * Headers. They then append pixel rows from the bottom up, each padded to a multiple of four
 * bytes, and pass the whole buffer to Save. Every multi-byte field is written little-endian
 * through PutU16 and PutU32. Save goes through QSaveFile, so the target is replaced only when
 * commit succeeds.
 */
#include "bmp_writer.h"

#include <QSaveFile>

#include <cstdint>

namespace {

void PutU16(QByteArray& out, std::uint16_t value) {
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

void PutU32(QByteArray& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.append(static_cast<char>((value >> shift) & 0xFF));
}

// Pixels start after both headers and the palette, at 4 bytes per colour; 256 colours give 14 + 40
// + 1024 = 1078, and 0 colours give 54. The file size is that offset plus rowBytes × height.
QByteArray Headers(int width, int height, int bitCount, int colours, int rowBytes) {
    const std::uint32_t tableBytes = static_cast<std::uint32_t>(colours) * 4;
    const std::uint32_t pixelOffset = 14 + 40 + tableBytes;
    const std::uint32_t imageBytes = static_cast<std::uint32_t>(rowBytes * height);
    QByteArray out;
    out.append("BM");
    PutU32(out, pixelOffset + imageBytes);
    PutU32(out, 0);
    PutU32(out, pixelOffset);
    PutU32(out, 40);  // information header size
    PutU32(out, static_cast<std::uint32_t>(width));
    PutU32(out, static_cast<std::uint32_t>(height));  // positive: rows bottom-up
    PutU16(out, 1);
    PutU16(out, static_cast<std::uint16_t>(bitCount));
    PutU32(out, 0);  // no compression
    PutU32(out, imageBytes);
    // The unit is pixels per metre, written for both axes.
    PutU32(out, 2835);  // 72 dpi
    PutU32(out, 2835);
    // The palette size, 0 for 24-bit so that no table follows. The zero written next marks every
    // colour as important.
    PutU32(out, static_cast<std::uint32_t>(colours));
    PutU32(out, 0);
    return out;
}

bool Save(const QByteArray& bytes, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(bytes);
    return file.commit();
}

}  // namespace

bool WriteBmp24(const QImage& image, const QString& path) {
    // Converting to RGB32 makes every scanline an array of QRgb whatever the input format; alpha
    // is dropped.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // Bits are rounded up to a multiple of 32: width 5 gives (120 + 31) / 32 = 4 words, so 16
    // bytes, 15 of them used and one padding byte.
    const int rowBytes = ((rgb.width() * 24 + 31) / 32) * 4;
    QByteArray out = Headers(rgb.width(), rgb.height(), 24, 0, rowBytes);
    for (int y = rgb.height() - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < rgb.width(); ++x) {
            // BMP stores each pixel as blue, green, red.
            row[x * 3] = static_cast<char>(qBlue(line[x]));
            row[x * 3 + 1] = static_cast<char>(qGreen(line[x]));
            row[x * 3 + 2] = static_cast<char>(qRed(line[x]));
        }
        out.append(row);
    }
    return Save(out, path);
}

bool WriteBmp8(const QImage& indexedImage, const QString& path) {
    // Any other format fails without writing, so callers must convert to Format_Indexed8 first.
    if (indexedImage.format() != QImage::Format_Indexed8) return false;
    const QList<QRgb> table = indexedImage.colorTable();
    // Width 10 gives (80 + 31) / 32 = 3 words, so 12 bytes with two padding bytes.
    const int rowBytes = ((indexedImage.width() * 8 + 31) / 32) * 4;
    QByteArray out = Headers(indexedImage.width(), indexedImage.height(), 8,
                             static_cast<int>(table.size()), rowBytes);
    for (QRgb colour : table) {
        out.append(static_cast<char>(qBlue(colour)));
        out.append(static_cast<char>(qGreen(colour)));
        out.append(static_cast<char>(qRed(colour)));
        // Each palette entry is four bytes, with the fourth reserved as zero.
        out.append('\0');
    }
    for (int y = indexedImage.height() - 1; y >= 0; --y) {
        QByteArray row(rowBytes, '\0');
        const uchar* line = indexedImage.constScanLine(y);
        for (int x = 0; x < indexedImage.width(); ++x) row[x] = static_cast<char>(line[x]);
        out.append(row);
    }
    return Save(out, path);
}
