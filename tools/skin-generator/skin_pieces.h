#pragma once

#include <QImage>

// The skin's backgrounds and special pieces, each at its resource's size times scale: at a
// scale of 2 the same picture drawn with twice the pixels (finer lines, dots and curves), not
// the small one blown up.
namespace art {

QImage MainBackground(qreal scale = 1);    // 393 x 452, seamless when tiled across
QImage PlayerBackground(qreal scale = 1);  // 320 x 240, seamless both ways
QImage PlayerScreen(qreal scale = 1);  // 320 x 240, seamless both ways, light enough for dark text
QImage TransportBar(qreal scale = 1);  // 300 x 35, with the well behind the volume slider
QImage Splash(qreal scale = 1);        // 197 x 49, magenta corners
QImage SliderChannel(bool filled, qreal scale = 1);  // 90 x 15
QImage SliderThumb(qreal scale = 1);                 // 18 x 12, three cells
// 0 left (2 x 20), 1 right (2 x 20), 2 fill (1 x 20).
QImage HeaderPiece(int which, qreal scale = 1);
QImage AppIcon(int size);           // ARGB
QImage DividerCursor(bool hidden);  // 32 x 32 ARGB, hot spot at (16, 16)

// An indexed image of exactly the colours of a small RGB one (for the 8-bit bitmaps).
QImage ToIndexed(const QImage& rgb);

// Where the volume slider sits on the transport bar (its well is drawn around it).
inline constexpr int kSliderX = 140;
inline constexpr int kSliderY = 10;

}  // namespace art
