/*
 * Draws button faces and pictograms with QPainter and turns them into keyed bitmaps. FaceFor picks
 * the colours for a state. CaptionButton and GlyphButton start a transparent canvas, paint the
 * body with PaintBody, place a pictogram with PaintGlyph and, for caption buttons, text, then pass
 * the anti-aliased result to FlattenKeyed. FlattenKeyed composites mostly covered pixels over the
 * backdrop and turns the rest into the key colour. A scale of 2 gives the same drawing at twice
 * the pixels, because the canvas's device pixel ratio keeps all coordinates in 1x units.
 */
#include "skin_art.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <cmath>
#include <numbers>

namespace art {

// The normal face is returned after the switch. Only Pressed sets a shift, of 1, and it has a
// darker top than bottom, which reverses the gradient of the other states so the face looks
// pressed in.
Face FaceFor(State state) {
    switch (state) {
        case State::Hover:
            return {QColor(0x4d, 0x5d, 0x8c), QColor(0x33, 0x3f, 0x68), colour::kAccent,
                    QColor(0x7f, 0x9c, 0xd6), QColor(0xff, 0xff, 0xff), 0};
        case State::Pressed:
            return {QColor(0x1c, 0x22, 0x33), QColor(0x2b, 0x35, 0x55), colour::kAccentDeep,
                    QColor(0x18, 0x1c, 0x29), colour::kAccent,          1};
        case State::Disabled:
            return {QColor(0x2b, 0x30, 0x3e), QColor(0x24, 0x28, 0x34), QColor(0x16, 0x19, 0x22),
                    QColor(0x35, 0x3a, 0x48), colour::kInkDim,          0};
        case State::Normal:
            break;
    }
    return {QColor(0x3d, 0x46, 0x64),
            QColor(0x2a, 0x31, 0x48),
            QColor(0x12, 0x15, 0x1f),
            QColor(0x5c, 0x67, 0x8a),
            colour::kInk,
            0};
}

// The family is chosen by name, and if it is not installed Qt substitutes another, which changes
// every caption's width and so the centring done in CaptionButton. Full hinting snaps outlines to
// the pixel grid so small captions stay crisp.
QFont CaptionFont(int pixelSize, bool condensed, bool bold) {
    QFont font(condensed ? QStringLiteral("DejaVu Sans Condensed") : QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QImage TransparentCanvas(QSize size, qreal scale) {
    // QSize times a scale is rounded to whole pixels, so 17 by 17 at scale 2 becomes 34 by 34. The
    // device pixel ratio lets the painter keep working in 1x coordinates.
    QImage image(size * scale, QImage::Format_ARGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    return image;
}

namespace {

// Blends a pixel over an opaque backdrop by its alpha, rounding to the nearest value. For example,
// at alpha 128 a red of 255 over a backdrop of 0 gives (255*128+127)/255 = 128.
QRgb Over(QRgb pixel, const QColor& backdrop) {
    const int alpha = qAlpha(pixel);
    auto mix = [alpha](int front, int back) {
        return (front * alpha + back * (255 - alpha) + 127) / 255;
    };
    return qRgb(mix(qRed(pixel), backdrop.red()), mix(qGreen(pixel), backdrop.green()),
                mix(qBlue(pixel), backdrop.blue()));
}

}  // namespace

QImage FlattenKeyed(const QImage& argb, const QColor& backdrop) {
    // Converting to non-premultiplied ARGB32 lets Over weight the colour by alpha itself and lets
    // each scanline be read as QRgb.
    const QImage source = argb.convertToFormat(QImage::Format_ARGB32);
    // The output keeps the pixel size and not the device pixel ratio, so a 2x canvas gives a
    // bitmap with twice the pixels.
    QImage out(source.size(), QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < source.width(); ++x)
            line[x] = qAlpha(in[x]) >= 128 ? Over(in[x], backdrop) : colour::kKey.rgb();
    }
    return out;
}

void PaintBody(QPainter& painter, const QRectF& rect, qreal radius, const Face& face) {
    // Saves the painter and restores it at the end, so the clip, pen and brush set here do not
    // carry over to the glyph and caption painted afterwards.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
    fill.setColorAt(0, face.top);
    fill.setColorAt(1, face.bottom);
    // Insetting by half a pixel puts the 1-pixel border on pixel centres, which keeps it sharp and
    // wholly inside rect.
    const QRectF outer = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(face.border, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(outer, radius, radius);
    // A thin highlight just inside the top edge gives the face some depth.
    QPainterPath inner;
    // The clip is the area inside the border, with the radius reduced by one so its corners follow
    // the outer curve.
    inner.addRoundedRect(outer.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    painter.setClipPath(inner);
    painter.setPen(QPen(face.highlight, 1));
    painter.setBrush(Qt::NoBrush);
    // This rectangle reaches down to the outer bottom, so its lower edge falls outside the clip
    // and mostly its top edge remains as the highlight line.
    painter.drawRoundedRect(outer.adjusted(1, 1, -1, 0), radius - 1, radius - 1);
    painter.restore();
}

namespace {

// Ten points alternate between the outer and inner radius, 36 degrees apart, starting straight up
// at -90 degrees because y grows downwards, which gives a five-pointed star.
QPainterPath StarPath(const QPointF& centre, qreal outer, qreal inner) {
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const qreal angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const qreal r = (i % 2 == 0) ? outer : inner;
        const QPointF point(centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

// A small round badge with a plus, minus or cross, at the lower right of a glyph.
void Badge(QPainter& painter, const QRectF& box, const QColor& ink, const QColor& behind,
           char kind) {
    // r is 26 per cent of the box width, and the centre sits r in from the right and bottom edges,
    // so the disc touches both. In a 10-wide box, r = 2.6.
    const qreal r = box.width() * 0.26;
    const QPointF c(box.right() - r, box.bottom() - r);
    // The outline uses the colour behind the glyph, so the badge stays distinct where it overlaps
    // the star or the clock.
    painter.setPen(QPen(behind, 1.2));
    painter.setBrush(kind == '+' ? colour::kAccent : QColor(0xe0, 0x5a, 0x5a));
    painter.drawEllipse(c, r, r);
    painter.setPen(QPen(QColor(255, 255, 255), 1.3, Qt::SolidLine, Qt::FlatCap));
    // Each arm reaches 55 per cent of the radius. The cross draws two diagonals and returns early,
    // a minus draws only the horizontal stroke, and a plus adds the vertical one.
    const qreal a = r * 0.55;
    if (kind == 'x') {
        painter.drawLine(QPointF(c.x() - a, c.y() - a), QPointF(c.x() + a, c.y() + a));
        painter.drawLine(QPointF(c.x() - a, c.y() + a), QPointF(c.x() + a, c.y() - a));
        return;
    }
    painter.drawLine(QPointF(c.x() - a, c.y()), QPointF(c.x() + a, c.y()));
    if (kind == '+') painter.drawLine(QPointF(c.x(), c.y() - a), QPointF(c.x(), c.y() + a));
    (void)ink;
}

// The speaker fills the left half of the box: a block from 35 to 65 per cent of the height joined
// to a cone that spreads to 8 and 92 per cent at half the width. The right half is left free for
// waves or a cross.
void Speaker(QPainter& painter, const QRectF& b, const QColor& ink) {
    QPainterPath body;
    body.moveTo(b.left(), b.top() + b.height() * 0.35);
    body.lineTo(b.left() + b.width() * 0.22, b.top() + b.height() * 0.35);
    body.lineTo(b.left() + b.width() * 0.5, b.top() + b.height() * 0.08);
    body.lineTo(b.left() + b.width() * 0.5, b.top() + b.height() * 0.92);
    body.lineTo(b.left() + b.width() * 0.22, b.top() + b.height() * 0.65);
    body.lineTo(b.left(), b.top() + b.height() * 0.65);
    body.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawPath(body);
}

}  // namespace

void PaintGlyph(QPainter& painter, Glyph glyph, const QRectF& b, const QColor& ink,
                const QColor& behind) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = b.width();
    const qreal h = b.height();
    const QPointF c = b.center();
    // A shared stroke for line glyphs, one eighth of the box width but at least 1.2. A 10-wide box
    // gets 1.25.
    const QPen line(ink, std::max<qreal>(1.2, w / 8.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (glyph) {
        case Glyph::None:
            break;
        case Glyph::Play: {
            QPainterPath tri;
            // The triangle starts 18 per cent in from the left, so its centroid sits at about 45
            // per cent of the width.
            tri.moveTo(b.left() + w * 0.18, b.top());
            tri.lineTo(b.right(), c.y());
            tri.lineTo(b.left() + w * 0.18, b.bottom());
            tri.closeSubpath();
            painter.setPen(Qt::NoPen);
            painter.setBrush(ink);
            painter.drawPath(tri);
            break;
        }
        case Glyph::Pause:
            painter.setPen(Qt::NoPen);
            painter.setBrush(ink);
            painter.drawRoundedRect(QRectF(b.left() + w * 0.1, b.top(), w * 0.3, h), 1, 1);
            painter.drawRoundedRect(QRectF(b.left() + w * 0.6, b.top(), w * 0.3, h), 1, 1);
            break;
        case Glyph::Stop:
            painter.setPen(Qt::NoPen);
            painter.setBrush(ink);
            painter.drawRoundedRect(b, 1, 1);
            break;
        case Glyph::SpeakerOn: {
            Speaker(painter, b, ink);
            painter.setPen(QPen(ink, 1.4, Qt::SolidLine, Qt::RoundCap));
            painter.setBrush(Qt::NoBrush);
            const QPointF origin(b.left() + w * 0.45, c.y());
            // Two arcs are centred near the cone's edge and span 45 degrees above and below
            // horizontal. Qt angles are in sixteenths of a degree. For a 15-wide box the radii are
            // 4.2 and 7.5, and the outer arc reaches 14.25.
            for (qreal r : {w * 0.28, w * 0.5}) {
                painter.drawArc(QRectF(origin.x() - r, origin.y() - r, 2 * r, 2 * r), -45 * 16,
                                90 * 16);
            }
            break;
        }
        case Glyph::SpeakerOff: {
            Speaker(painter, b, ink);
            // The cross is always red, whatever the ink, and runs from 64 per cent of the width to
            // the right edge, 20 per cent of the height above and below the centre.
            painter.setPen(QPen(QColor(0xf0, 0x6a, 0x6a), 1.6, Qt::SolidLine, Qt::RoundCap));
            const qreal x0 = b.left() + w * 0.64;
            const qreal x1 = b.right();
            painter.drawLine(QPointF(x0, c.y() - h * 0.2), QPointF(x1, c.y() + h * 0.2));
            painter.drawLine(QPointF(x0, c.y() + h * 0.2), QPointF(x1, c.y() - h * 0.2));
            break;
        }
        case Glyph::Search: {
            painter.setPen(line);
            painter.setBrush(Qt::NoBrush);
            const qreal r = w * 0.32;
            // The lens sits in the top-left corner with half a pixel left for the stroke. The
            // handle starts on the diagonal just outside the ring, 0.75 r along each axis or about
            // 1.06 r from the centre, and ends at the bottom-right corner.
            const QPointF lens(b.left() + r + 0.5, b.top() + r + 0.5);
            painter.drawEllipse(lens, r, r);
            painter.drawLine(QPointF(lens.x() + r * 0.75, lens.y() + r * 0.75), b.bottomRight());
            break;
        }
        case Glyph::Star:
        case Glyph::StarAdd:
        case Glyph::StarRemove:
            painter.setPen(Qt::NoPen);
            // The plain star is centred and drawn in ink. The badge variants are gold and moved up
            // and to the left to leave room for the badge.
            painter.setBrush(glyph == Glyph::Star ? ink : QColor(0xf5, 0xc4, 0x42));
            painter.drawPath(
                StarPath(glyph == Glyph::Star ? c : QPointF(c.x() - w * 0.08, c.y() - h * 0.05),
                         w * 0.5, w * 0.21));
            if (glyph == Glyph::StarAdd) Badge(painter, b, ink, behind, '+');
            if (glyph == Glyph::StarRemove) Badge(painter, b, ink, behind, '-');
            break;
        case Glyph::Clock:
        case Glyph::ClockRemove: {
            // When a badge shares the box, the clock shrinks from 45 to 38 per cent of the width
            // and moves up and to the left.
            const qreal r = (glyph == Glyph::Clock ? w * 0.45 : w * 0.38);
            const QPointF o =
                glyph == Glyph::Clock ? c : QPointF(c.x() - w * 0.08, c.y() - h * 0.08);
            painter.setPen(QPen(ink, std::max<qreal>(1.1, w / 10.0)));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(o, r, r);
            painter.setPen(QPen(ink, std::max<qreal>(1.1, w / 10.0), Qt::SolidLine, Qt::RoundCap));
            // Two hands leave the centre, one straight up at 0.6 r and one to the right at 0.5 r.
            painter.drawLine(o, QPointF(o.x(), o.y() - r * 0.6));
            painter.drawLine(o, QPointF(o.x() + r * 0.5, o.y()));
            if (glyph == Glyph::ClockRemove) Badge(painter, b, ink, behind, 'x');
            break;
        }
        case Glyph::List:
            painter.setPen(Qt::NoPen);
            painter.setBrush(ink);
            for (int i = 0; i < 3; ++i) {
                // Rows are 38 per cent of the height apart. In a 10-high box they start at 0, 3.8
                // and 7.6, and the last dot, 2.4 high, ends exactly at the bottom.
                const qreal y = b.top() + i * h * 0.38;
                painter.drawEllipse(QRectF(b.left(), y, h * 0.24, h * 0.24));
                painter.drawRect(QRectF(b.left() + w * 0.35, y + h * 0.04, w * 0.65, h * 0.16));
            }
            break;
        case Glyph::Update: {
            painter.setPen(line);
            painter.setBrush(Qt::NoBrush);
            const QRectF ring = b.adjusted(w * 0.08, h * 0.08, -w * 0.08, -h * 0.08);
            // The arc starts at 30 degrees and runs 240 degrees counter-clockwise, ending at the
            // bottom. The gap at the top right holds the arrowhead.
            painter.drawArc(ring, 30 * 16, 240 * 16);
            QPainterPath head;
            const QPointF tip(ring.right() + w * 0.02, ring.top() + h * 0.1);
            head.moveTo(tip.x() - w * 0.38, tip.y() + h * 0.02);
            head.lineTo(tip.x() + w * 0.02, tip.y() + h * 0.34);
            head.lineTo(tip.x() + w * 0.08, tip.y() - h * 0.12);
            head.closeSubpath();
            painter.setPen(Qt::NoPen);
            painter.setBrush(ink);
            painter.drawPath(head);
            break;
        }
        case Glyph::Help: {
            painter.setPen(Qt::NoPen);
            painter.setBrush(ink);
            painter.drawEllipse(b);
            // The pixel size is truncated, so a 10-high box gets an 8-pixel mark. It is drawn in
            // the behind colour, so it reads as cut out of the disc.
            QFont font = CaptionFont(static_cast<int>(h * 0.85), false);
            painter.setFont(font);
            painter.setPen(behind);
            painter.drawText(b.adjusted(0, 0.5, 0, 0.5), Qt::AlignCenter, QStringLiteral("?"));
            break;
        }
        case Glyph::Browse: {
            // A tree: a root node with two children.
            painter.setPen(QPen(ink, 1.2));
            painter.setBrush(ink);
            // Three squares, each 0.3 of the height, sit at the top left, middle and bottom. A
            // stem down from the root square has branches to the other two.
            const qreal s = h * 0.3;
            painter.drawRect(QRectF(b.left(), b.top(), s, s));
            painter.drawRect(QRectF(b.left() + w * 0.45, c.y() - s / 2, s, s));
            painter.drawRect(QRectF(b.left() + w * 0.45, b.bottom() - s, s, s));
            painter.setBrush(Qt::NoBrush);
            const qreal stem = b.left() + s / 2;
            painter.drawLine(QPointF(stem, b.top() + s), QPointF(stem, b.bottom() - s / 2));
            painter.drawLine(QPointF(stem, c.y()), QPointF(b.left() + w * 0.45, c.y()));
            painter.drawLine(QPointF(stem, b.bottom() - s / 2),
                             QPointF(b.left() + w * 0.45, b.bottom() - s / 2));
            break;
        }
        case Glyph::Close:
            painter.setPen(line);
            // Uses the shared line pen to draw two diagonals from corner to corner.
            painter.drawLine(b.topLeft(), b.bottomRight());
            painter.drawLine(b.bottomLeft(), b.topRight());
            break;
    }
    painter.restore();
}

// Centres the glyph, the gap and the caption as one group. On an 80 by 18 button the glyph is
// round(18*0.56) = 10 and the gap is max(3, 3.24) = 3.24. A 40-pixel caption then makes the group
// 53.24 wide, so it starts at round(13.38) = 13, plus 1 when pressed.
QImage CaptionButton(QSize size, qreal radius, State state, Glyph glyph, const QString& caption,
                     int fontPixels, bool condensed, const QColor& backdrop, qreal scale) {
    const Face face = FaceFor(state);
    QImage canvas = TransparentCanvas(size, scale);
    QPainter painter(&canvas);
    PaintBody(painter, QRectF(0, 0, size.width(), size.height()), radius, face);
    const QFont font = CaptionFont(fontPixels, condensed);
    const QFontMetricsF metrics(font);
    const qreal glyphSize = glyph == Glyph::None ? 0 : std::round(size.height() * 0.56);
    const qreal gap =
        glyph == Glyph::None || caption.isEmpty() ? 0 : std::max<qreal>(3, size.height() * 0.18);
    const qreal textWidth = caption.isEmpty() ? 0 : metrics.horizontalAdvance(caption);
    const qreal total = glyphSize + gap + textWidth;
    qreal x = std::round((size.width() - total) / 2) + face.shift;
    const qreal mid = size.height() / 2.0 + face.shift;
    if (glyph != Glyph::None) {
        // The face's bottom colour is passed as the colour behind the glyph, which is what the
        // badge outline and the cut-out help mark use.
        PaintGlyph(painter, glyph, QRectF(x, mid - glyphSize / 2, glyphSize, glyphSize), face.ink,
                   face.bottom);
        x += glyphSize + gap;
    }
    if (!caption.isEmpty()) {
        painter.setFont(font);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // Centres the span between ascent and descent on mid, and rounds to a whole pixel so the
        // text is not blurred vertically.
        const qreal baseline = std::round(mid + (metrics.ascent() - metrics.descent()) / 2);
        // A translucent dark copy one pixel lower acts as a shadow. Disabled buttons do not get
        // it.
        if (state != State::Disabled) {
            painter.setPen(QColor(0, 0, 0, 110));
            painter.drawText(QPointF(x, baseline + 1), caption);
        }
        painter.setPen(face.ink);
        painter.drawText(QPointF(x, baseline), caption);
    }
    painter.end();
    // Flattening last turns the area outside the rounded corners into the key colour and blends
    // the edge pixels with the backdrop.
    return FlattenKeyed(canvas, backdrop);
}

QImage GlyphButton(QSize size, qreal radius, State state, Glyph glyph, qreal glyphSize,
                   const QColor& backdrop, qreal scale) {
    const Face face = FaceFor(state);
    QImage canvas = TransparentCanvas(size, scale);
    QPainter painter(&canvas);
    PaintBody(painter, QRectF(0, 0, size.width(), size.height()), radius, face);
    // The glyph box is a square of glyphSize centred on the button, and the pressed shift moves it
    // down and to the right.
    const QPointF c(size.width() / 2.0 + face.shift, size.height() / 2.0 + face.shift);
    QRectF box(c.x() - glyphSize / 2, c.y() - glyphSize / 2, glyphSize, glyphSize);
    // The play triangle's centroid lies at about 45 per cent of its box width, so the box moves
    // right by 8 per cent of its size, for example 0.8 pixel for a 10-wide glyph.
    if (glyph == Glyph::Play) box.translate(glyphSize * 0.08, 0);  // optical centre
    // On hover the glyph is a lightened accent colour instead of the face's ink.
    PaintGlyph(painter, glyph, box, state == State::Hover ? colour::kAccent.lighter(130) : face.ink,
               face.bottom);
    painter.end();
    return FlattenKeyed(canvas, backdrop);
}

}  // namespace art
