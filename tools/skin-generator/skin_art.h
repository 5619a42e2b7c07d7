#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

// The skin's drawing vocabulary: one palette, one face per button state, pictograms and the
// finishing step that turns an anti-aliased shape into a keyed (magenta cut-out) bitmap.
namespace art {

// The palette of the whole skin: change a colour here and every bitmap follows.
namespace colour {
inline const QColor kKey{255, 0, 255};
inline const QColor kBandTop{0x6a, 0x75, 0x9d};
inline const QColor kBandBottom{0x52, 0x5c, 0x82};
inline const QColor kBodyTop{0x1e, 0x23, 0x34};
inline const QColor kBodyBottom{0x10, 0x13, 0x1c};
inline const QColor kAccent{0x5a, 0xb0, 0xff};
inline const QColor kAccentDeep{0x2a, 0x6c, 0xc0};
inline const QColor kInk{0xea, 0xee, 0xf6};
inline const QColor kInkDim{0x6c, 0x73, 0x86};
inline const QColor kWell{0x12, 0x16, 0x22};
inline const QColor kBarTop{0x2e, 0x35, 0x4c};
inline const QColor kBarBottom{0x1a, 0x1f, 0x2d};
inline const QColor kScreen{0x0b, 0x0d, 0x12};
inline const QColor kCard{0xe3, 0xe8, 0xf1};
}  // namespace colour

enum class State { Normal, Hover, Pressed, Disabled };

// How a button face looks in one state.
struct Face {
    QColor top, bottom, border, highlight, ink;
    int shift = 0;  // the content moves down and right by this while pressed
};
Face FaceFor(State state);

// The font of captions: DejaVu Sans (condensed when asked), pixel size, bold.
QFont CaptionFont(int pixelSize, bool condensed, bool bold = true);

// Starts an ARGB image filled with transparency, painted anti-aliased. At a scale of 2 it has
// twice the pixels and is painted in the same coordinates (the "@2x" drawing of a bitmap).
QImage TransparentCanvas(QSize size, qreal scale = 1);

// Pixels at least half covered become opaque (composited over backdrop); the others become
// the key colour, so that the shape cut from the bitmap has no coloured fringe.
QImage FlattenKeyed(const QImage& argb, const QColor& backdrop);

// A rounded button body with the face's gradient, border and top highlight.
void PaintBody(QPainter& painter, const QRectF& rect, qreal radius, const Face& face);

// Pictograms, drawn in ink inside box.
enum class Glyph {
    None,
    Play,
    Pause,
    Stop,
    SpeakerOn,
    SpeakerOff,
    Search,
    Star,
    StarAdd,
    StarRemove,
    Clock,
    ClockRemove,
    List,
    Update,
    Help,
    Browse,
    Close
};
void PaintGlyph(QPainter& painter, Glyph glyph, const QRectF& box, const QColor& ink,
                const QColor& behind);

// A button with an optional pictogram at the left and an optional caption.
QImage CaptionButton(QSize size, qreal radius, State state, Glyph glyph, const QString& caption,
                     int fontPixels, bool condensed, const QColor& backdrop, qreal scale = 1);

// A round or rounded-square button holding only a pictogram.
QImage GlyphButton(QSize size, qreal radius, State state, Glyph glyph, qreal glyphSize,
                   const QColor& backdrop, qreal scale = 1);

}  // namespace art
