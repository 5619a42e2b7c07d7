/*
 * Turns a bitmap into a shape region. Each row is scanned for runs of pixels whose colour lies
 * outside the key range, and each run becomes a rectangle one pixel high. RegionBuilder gathers
 * these rectangles and unites each full batch, then the remainder, into the result. This way the
 * costly region union happens once per batch and not once per run.
 */
#include "skin/bitmap_region.h"

#include <QRect>

#include <algorithm>
#include <vector>

namespace {

struct ChannelBounds {
    int low, high;
    bool Contains(int value) const { return value >= low && value <= high; }
};

ChannelBounds Bounds(int key, int tolerance) {
    // The range is clamped to 0..255: a key of 250 with tolerance 10 gives 240..255.
    return {std::max(0, key - tolerance), std::min(255, key + tolerance)};
}

// The rectangles of one batch, merged into the result when the batch is full or at the end.
class RegionBuilder {
public:
    void Add(const QRect& rect) {
        m_rects.push_back(rect);
        if (static_cast<int>(m_rects.size()) >= kRegionBatchRects) Flush();
    }

    QRegion Finish() {
        Flush();
        return m_result;
    }

private:
    void Flush() {
        if (m_rects.empty()) return;
        QRegion batch;
        // The runs arrive row by row, left to right, never touching: the banded order
        // QRegion::setRects asks for.
        batch.setRects(m_rects.data(), static_cast<int>(m_rects.size()));
        // The first batch becomes the result directly, without a union with an empty region.
        m_result = m_first ? batch : m_result.united(batch);
        m_first = false;
        m_rects.clear();
    }

    std::vector<QRect> m_rects;
    QRegion m_result;
    bool m_first = true;
};

}  // namespace

std::optional<QRegion> MakeRegionFromBitmap(const QImage& bitmap, const QColor& key,
                                            const QColor& tolerance) {
    if (bitmap.isNull()) return std::nullopt;
    // RGB32 makes every scan line an array of QRgb words, which the loop reads directly. Alpha is
    // not consulted.
    const QImage pixels = bitmap.convertToFormat(QImage::Format_RGB32);
    if (pixels.isNull()) return std::nullopt;

    const ChannelBounds red = Bounds(key.red(), tolerance.red());
    const ChannelBounds green = Bounds(key.green(), tolerance.green());
    const ChannelBounds blue = Bounds(key.blue(), tolerance.blue());
    auto transparent = [&](QRgb pixel) {
        return red.Contains(qRed(pixel)) && green.Contains(qGreen(pixel)) &&
               blue.Contains(qBlue(pixel));
    };

    RegionBuilder builder;
    const int width = pixels.width();
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        int x = 0;
        while (x < width) {
            while (x < width && transparent(line[x])) ++x;
            // A row that ends in transparent pixels leaves the loop here, without adding an empty
            // run.
            if (x == width) break;
            const int x0 = x;
            while (x < width && !transparent(line[x])) ++x;
            // For the row "TTOOOT", x0 is 2 and x stops at 5, giving QRect(2, y, 3, 1).
            builder.Add(QRect(x0, y, x - x0, 1));
        }
    }
    return builder.Finish();
}
