#pragma once

#include <QImage>

// The skin's backgrounds and special pieces, each at its resource's size.
namespace art {

QImage MainBackground();            // 393 x 452, seamless when tiled across
QImage PlayerBackground();          // 320 x 240, seamless both ways
QImage PlayerScreen();              // 320 x 240, seamless both ways, light enough for dark text
QImage TransportBar();              // 300 x 35, with the well behind the volume slider
QImage Splash(qreal scale = 1);     // 197 x 49 (times scale), magenta corners
QImage SliderChannel(bool filled);  // 90 x 15
QImage SliderThumb();               // 18 x 12 indexed, three cells
QImage HeaderPiece(int which);      // 0 left (2 x 20), 1 right (2 x 20), 2 fill (1 x 20); indexed
QImage AppIcon(int size);           // ARGB
QImage DividerCursor(bool hidden);  // 32 x 32 ARGB, hot spot at (16, 16)

// Where the volume slider sits on the transport bar (its well is drawn around it).
inline constexpr int kSliderX = 140;
inline constexpr int kSliderY = 10;

}  // namespace art
