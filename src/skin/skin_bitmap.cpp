/*
 * Loads skin images, cursors and icons from the Qt resource system. A bitmap's bytes come from
 * ReadSkinBitmapResource and go to LoadSkinBitmapFromData, which decodes them with Qt's BMP reader
 * and also parses the raw headers for size and colour table. LoadSkinBitmap then may swap the
 * drawable pixmap for the "@2x" drawing from LoadSharpSkinDrawing. SkinPixmapSize and
 * SkinPixmapRect convert between the bitmap's own pixels and a pixmap's device pixels, so callers
 * can ignore the device pixel ratio.
 */
#include "skin/skin_bitmap.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>

#include <cstdint>
#include <cstdlib>

namespace {

// In the BMP layout the file header is 14 bytes and is followed by an information header of at
// least 40 bytes that carries the fields read below.
constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;

std::uint32_t ReadU32(const QByteArray& bytes, qsizetype offset) {
    std::uint32_t value = 0;
    // Little-endian: byte 3 is shifted in first and ends up most significant, so bytes 28 00 00 00
    // read as 40; offset + 3 must lie inside the array.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[offset + i]);
    return value;
}

std::uint16_t ReadU16(const QByteArray& bytes, qsizetype offset) {
    // Little-endian 16-bit read: bytes 08 00 give 8.
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[offset]) |
                                      (static_cast<std::uint8_t>(bytes[offset + 1]) << 8));
}

QImage DecodeBmp(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    // The format is set to BMP rather than detected from the content.
    QImageReader reader(&buffer, "bmp");
    return reader.read();
}

}  // namespace

QString SkinBitmapPath(int bitmapId) {
    return QStringLiteral(":/bitmaps/%1.bmp").arg(bitmapId);
}

std::optional<QByteArray> ReadSkinBitmapResource(int bitmapId) {
    QFile file(SkinBitmapPath(bitmapId));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

// The shape is cut at the bitmap's own pixels; the finer key-colour pixels at its edge become
// see-through instead of showing.
std::optional<QPixmap> LoadSharpSkinDrawing(int bitmapId, QSize size) {
    // Without an application or above a ratio of 1, the plain bitmap is used unchanged.
    if (qGuiApp == nullptr || qGuiApp->devicePixelRatio() <= 1.0) return std::nullopt;
    QFile file(QStringLiteral(":/bitmaps/%1@2x.bmp").arg(bitmapId));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QImage sharp = DecodeBmp(file.readAll()).convertToFormat(QImage::Format_ARGB32);
    // The drawing must be exactly twice the bitmap in both directions, e.g. 64 by 32 for a 32 by
    // 16 bitmap; any other size is ignored.
    if (sharp.size() != size * 2) return std::nullopt;
    auto near = [](int a, int b, int tolerance) { return std::abs(a - b) <= tolerance; };
    for (int y = 0; y < sharp.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(sharp.scanLine(y));
        for (int x = 0; x < sharp.width(); ++x) {
            // Each channel is compared on its own within its tolerance, so a pixel of (250, 5,
            // 250) counts as the key colour and becomes fully transparent.
            if (near(qRed(line[x]), kSkinKeyColour.red(), kSkinKeyTolerance.red()) &&
                near(qGreen(line[x]), kSkinKeyColour.green(), kSkinKeyTolerance.green()) &&
                near(qBlue(line[x]), kSkinKeyColour.blue(), kSkinKeyTolerance.blue()))
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    // Ratio 2 makes Qt draw the 64 by 32 pixmap in 32 by 16 logical pixels.
    sharp.setDevicePixelRatio(2);
    return QPixmap::fromImage(sharp);
}

QPixmap LoadSkinPixmap(int bitmapId) {
    const std::optional<QByteArray> bytes = ReadSkinBitmapResource(bitmapId);
    if (!bytes) return {};
    const QImage image = DecodeBmp(*bytes);
    if (image.isNull()) return {};
    // Without a matching sharp drawing the decoded bitmap itself is returned.
    return LoadSharpSkinDrawing(bitmapId, image.size()).value_or(QPixmap::fromImage(image));
}

QSize SkinPixmapSize(const QPixmap& pixmap) {
    return pixmap.deviceIndependentSize().toSize();
}

QRectF SkinPixmapRect(const QPixmap& pixmap, const QRect& rect) {
    const qreal ratio = pixmap.devicePixelRatio();
    // Each coordinate is scaled by the ratio: (3, 4, 10, 5) at ratio 2 becomes (6, 8, 20, 10).
    return {rect.x() * ratio, rect.y() * ratio, rect.width() * ratio, rect.height() * ratio};
}

bool LoadSkinBitmap(SkinBitmap& skin, int bitmapId) {
    const std::optional<QByteArray> bytes = ReadSkinBitmapResource(bitmapId);
    if (!bytes) {
        skin.Clear();
        return false;
    }
    // On a decode failure LoadSkinBitmapFromData has already cleared skin.
    if (!LoadSkinBitmapFromData(skin, *bytes)) return false;
    // The sharp drawing replaces only the pixmap; image, palette and header sizes stay the
    // bitmap's own.
    if (std::optional<QPixmap> sharp = LoadSharpSkinDrawing(bitmapId, skin.image.size()))
        skin.pixmap = *sharp;
    return true;
}

bool LoadSkinBitmapFromData(SkinBitmap& skin, const QByteArray& bytes) {
    skin.Clear();
    QImage image = DecodeBmp(bytes);
    if (image.isNull()) return false;
    skin.image = image;
    skin.pixmap = QPixmap::fromImage(image);

    // The header is read from the file itself: an old-style header gives no palette.
    if (bytes.size() < kFileHeaderSize + 4) return true;
    // The information header starts with its own length. A file too short to hold that field, or a
    // header under 40 bytes, keeps the decoded image with no palette, and DrawSkinBitmap will not
    // draw it.
    const std::uint32_t headerSize = ReadU32(bytes, kFileHeaderSize);
    if (headerSize < kInfoHeaderSize || bytes.size() < kFileHeaderSize + kInfoHeaderSize)
        return true;

    // Width, height, bit count and colours-used sit 4, 8, 14 and 32 bytes into the information
    // header.
    const auto width = static_cast<std::int32_t>(ReadU32(bytes, kFileHeaderSize + 4));
    const auto height = static_cast<std::int32_t>(ReadU32(bytes, kFileHeaderSize + 8));
    const std::uint16_t bitCount = ReadU16(bytes, kFileHeaderSize + 14);
    const std::uint32_t coloursUsed = ReadU32(bytes, kFileHeaderSize + 32);
    std::uint32_t colours = 0;
    // Only bit counts up to 15 have a colour table: colours-used when set, else 2 to the bit
    // count, e.g. 256 entries for an 8-bit file with colours-used 0.
    if (bitCount <= 15) colours = coloursUsed != 0 ? coloursUsed : (1u << bitCount);

    // The table starts right after the information header, at byte 54 for a 40-byte header, so 256
    // entries need 1078 bytes.
    const qsizetype tableOffset = kFileHeaderSize + static_cast<qsizetype>(headerSize);
    if (tableOffset + static_cast<qsizetype>(colours) * 4 > bytes.size()) {
        skin.Clear();  // a colour table running past the end of the file
        return false;
    }
    skin.width = width;
    // A negative height marks a top-down file; the stored height is its absolute value.
    skin.height = height < 0 ? -height : height;
    skin.palette.reserve(static_cast<qsizetype>(colours));
    for (std::uint32_t i = 0; i < colours; ++i) {
        const qsizetype entry =
            tableOffset + static_cast<qsizetype>(i) * 4;  // blue, green, red, reserved
        // Entries are stored blue first, so bytes 2, 1 and 0 give red, green and blue; the fourth
        // byte is skipped.
        skin.palette.append(qRgb(static_cast<std::uint8_t>(bytes[entry + 2]),
                                 static_cast<std::uint8_t>(bytes[entry + 1]),
                                 static_cast<std::uint8_t>(bytes[entry])));
    }
    // Set only once the header has been parsed in full; DrawSkinBitmap draws nothing before that.
    skin.paletteMade = true;
    return true;
}

void DrawSkinBitmap(QPainter& painter, const SkinBitmap& skin, const QPoint& at) {
    if (!skin.paletteMade || skin.pixmap.isNull()) return;
    // save and restore keep the smoothing hint from staying on the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);  // even at 1.5 device pixels
    painter.drawPixmap(at, skin.pixmap);
    painter.restore();
}

std::optional<QCursor> LoadSkinCursor(int cursorId) {
    const QPixmap pixmap(QStringLiteral(":/cursors/%1.png").arg(cursorId));
    if (pixmap.isNull()) return std::nullopt;
    // The hot spot is at the pixmap's centre, e.g. (16, 16) for 32 by 32.
    return QCursor(pixmap, pixmap.width() / 2, pixmap.height() / 2);
}

QIcon LoadSkinIcon(int iconId) {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString path = QStringLiteral(":/icons/%1-%2.png").arg(iconId).arg(size);
        // Only sizes that have a file are added; with none the icon stays null.
        if (QFile::exists(path)) icon.addFile(path, QSize(size, size));
    }
    return icon;
}
