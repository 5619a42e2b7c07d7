/*
 * Draws the remaining skin pieces: the backgrounds, the transport bar and its slider, the splash,
 * the header ends, the application icon and the divider cursor. It also provides ToIndexed, which
 * turns a true-colour image into a palette image for 8-bit bitmaps. Pieces drawn pixel by pixel
 * find each pixel's 1x coordinate by dividing its index by the scale. Pieces drawn with QPainter
 * use a canvas whose device pixel ratio does the same. The transport bar's well and the slider
 * images share colour::kWell, so the slider pieces sit on the same colour as the well.
 */
#include "skin_pieces.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

#include "skin_art.h"

namespace art {

namespace {

// Blends each channel linearly in floating point, so t = 0 gives a, t = 1 gives b and t = 0.5 the
// midpoint. The result is opaque.
QColor Mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// A fine dot grid with a period of 16 pixels, so that 320 x 240 tiles meet without a seam. A
// dot fades out within one pixel of its centre: one whole pixel at scale 1, a small round dot
// of finer pixels at scale 2.
QImage DotGrid(const QColor& background, const QColor& dot, qreal scale) {
    QImage image(QSize(320, 240) * scale, QImage::Format_RGB32);
    image.fill(background);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Takes the pixel centre in 1x units, folds it into its 16-unit cell and measures from
            // the dot at 8.5. At scale 1, pixel 8 lands exactly on 0 and its neighbours are 1
            // away, so the dot is a single pixel. At scale 2, pixels 16 and 17 are 0.25 away, and
            // pixels 15 to 18 give a small round patch of blends.
            const qreal dx = std::fmod((x + 0.5) / scale, 16.0) - 8.5;
            const qreal dy = std::fmod((y + 0.5) / scale, 16.0) - 8.5;
            const qreal distance = std::hypot(dx, dy);
            // An exact zero occurs only at scale 1 and gives the full dot colour.
            if (distance == 0)
                image.setPixel(x, y, dot.rgb());
            else if (distance < 1)
                image.setPixel(x, y, Mix(background, dot, 1 - distance).rgb());
        }
    }
    return image;
}

// A canvas of size times scale on which the painter draws in the size's coordinates.
QImage ScaledCanvas(QSize size, qreal scale) {
    QImage canvas(size * scale, QImage::Format_ARGB32);
    canvas.setDevicePixelRatio(scale);
    return canvas;
}

}  // namespace

QImage ToIndexed(const QImage& rgb) {
    QList<QRgb> table;
    QImage out(rgb.size(), QImage::Format_Indexed8);
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            // Forcing alpha to opaque makes colours that differ only in alpha share one entry.
            // Colours enter the table in the order they are first met, scanning rows from the top.
            const QRgb colour = rgb.pixel(x, y) | 0xFF000000u;
            qsizetype index = table.indexOf(colour);
            if (index < 0) {
                table.append(colour);
                index = table.size() - 1;
            }
            // The table is set before each setPixel because QImage rejects an index that is not
            // below its colour count. Setting it again after the loop also covers an empty image.
            out.setColorTable(table);
            out.setPixel(x, y, static_cast<uint>(index));
        }
    }
    out.setColorTable(table);
    return out;
}

QImage MainBackground(qreal scale) {
    const QSize size(393, 452);
    const int band = 44;
    QImage image(size * scale, QImage::Format_RGB32);
    // Stripes fall every 3 rows at scale 1 and every 6 at scale 2, which is the same spacing in 1x
    // units.
    const int stripe = qRound(3 * scale);
    for (int row = 0; row < image.height(); ++row) {
        const qreal y = row / scale;
        QColor colour;
        if (y < band) {
            // Band rows 0 to 43 blend from top to bottom with t = y / 43, clamped because at scale
            // 2 row 87 gives y = 43.5, which would push t past 1.
            colour = Mix(colour::kBandTop, colour::kBandBottom, std::min(1.0, y / (band - 1)));
        } else if (y < band + 1) {
            colour = colour::kAccent.darker(140);
        } else if (y < band + 2) {
            colour = QColor(0x0a, 0x0c, 0x12);
        } else {
            // The body blends from y = 46 down to the last row, 451, where (451 - 46) / 405 = 1.
            colour = Mix(colour::kBodyTop, colour::kBodyBottom,
                         std::min(1.0, (y - band - 2) / (size.height() - band - 3)));
            // The test uses physical rows, so at scale 2 each stripe is one physical row, half a
            // 1x row.
            if (row % stripe == 0) colour = colour.lighter(106);  // faint pin-stripes
        }
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, row, colour.rgb());
    }
    return image;
}

QImage PlayerBackground(qreal scale) {
    return DotGrid(colour::kScreen, QColor(0x1a, 0x1f, 0x2b), scale);
}

QImage PlayerScreen(qreal scale) {
    return DotGrid(colour::kCard, QColor(0xc9, 0xd1, 0xe0), scale);
}

QImage TransportBar(qreal scale) {
    QImage canvas = ScaledCanvas(QSize(300, 35), scale);
    QPainter painter(&canvas);
    QLinearGradient fill(0, 0, 0, 35);
    fill.setColorAt(0, colour::kBarTop);
    fill.setColorAt(1, colour::kBarBottom);
    painter.fillRect(QRect(0, 0, 300, 35), fill);
    painter.fillRect(QRect(0, 0, 300, 1), QColor(0x4c, 0x56, 0x78));
    painter.fillRect(QRect(0, 34, 300, 1), QColor(0x0a, 0x0c, 0x12));
    // The recessed well that holds the volume slider.
    painter.setRenderHint(QPainter::Antialiasing);
    // The well begins 4.5 left of and 2.5 above the 90 by 15 slider and measures 98 by 19, so it
    // ends 3.5 to the right and 1.5 below the slider. The half-pixel edges put its 1-pixel border
    // on pixel centres.
    const QRectF well(kSliderX - 4.5, kSliderY - 2.5, 90 + 8, 15 + 4);
    painter.setPen(QPen(QColor(0x0a, 0x0c, 0x12), 1));
    painter.setBrush(colour::kWell);
    painter.drawRoundedRect(well, 5, 5);
    painter.setPen(QPen(QColor(0x3c, 0x45, 0x61), 1));
    painter.setBrush(Qt::NoBrush);
    // A lighter line one pixel below the well, inset 4 at each end, forms its lower lip.
    painter.drawLine(QPointF(well.left() + 4, well.bottom() + 1),
                     QPointF(well.right() - 4, well.bottom() + 1));
    painter.end();
    // The slider's own pixels must sit on exactly the well's colour.
    QImage out = canvas.convertToFormat(QImage::Format_RGB32);
    // The slider area is converted to physical pixels, so at scale 2 it covers 180 by 30, and it
    // is overwritten with kWell. Anti-aliasing from the well's border cannot tint the pixels under
    // the slider, which are also kWell in SliderChannel and SliderThumb.
    const QRect slider(QPoint(kSliderX, kSliderY) * scale, QSize(90, 15) * scale);
    for (int y = slider.top(); y <= slider.bottom(); ++y)
        for (int x = slider.left(); x <= slider.right(); ++x)
            out.setPixel(x, y, colour::kWell.rgb());
    return out;
}

QImage Splash(qreal scale) {
    const QSize size(197, 49);
    QImage canvas = TransparentCanvas(size, scale);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, QColor(0x2c, 0x34, 0x4f));
    fill.setColorAt(1, QColor(0x14, 0x18, 0x24));
    painter.setPen(QPen(colour::kAccent, 1.5));
    painter.setBrush(fill);
    // The 1.5-wide border is inset by 0.75, so the whole stroke stays inside the 197 by 49 canvas.
    painter.drawRoundedRect(QRectF(0.75, 0.75, size.width() - 1.5, size.height() - 1.5), 12, 12);
    // The logo: a play sign in a ring.
    const QPointF centre(24.5, 24.5);
    // The glow's radius of 16 is slightly larger than the disc's 15, so the disc's rim is close
    // to, but not quite at, the deep colour.
    QRadialGradient glow(centre, 16);
    glow.setColorAt(0, colour::kAccent);
    glow.setColorAt(1, colour::kAccentDeep);
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(centre, 15, 15);
    // The 14-wide box reaches 6 left and 8 right of the centre. The behind colour is the glow's
    // last stop, colour::kAccentDeep.
    PaintGlyph(painter, Glyph::Play, QRectF(centre.x() - 6, centre.y() - 7, 14, 14),
               QColor(255, 255, 255), glow.stops().last().second);
    painter.setPen(colour::kInk);
    painter.setFont(CaptionFont(15, false));
    painter.drawText(QPointF(48, 22), QStringLiteral("Zentavo"));
    painter.setPen(QColor(0xb8, 0xc2, 0xda));
    painter.setFont(CaptionFont(10, true, false));
    painter.drawText(QPointF(48, 37), QStringLiteral("Loading stations, please wait"));
    painter.end();
    // The backdrop has the same values as colour::kBodyBottom. Anti-aliased edge pixels blend into
    // it, and the area outside the rounded corners becomes the key colour.
    return FlattenKeyed(canvas, QColor(0x10, 0x13, 0x1c));
}

QImage SliderChannel(bool filled, qreal scale) {
    QImage canvas = ScaledCanvas(QSize(90, 15), scale);
    canvas.fill(colour::kWell);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    // The track runs from x 1.5 to 88.5 and y 7 to 12, and its radius of 2.5 is half its height,
    // so its ends are fully round.
    const QRectF track(1.5, 7.0, 87, 5);
    if (filled) {
        QLinearGradient fill(track.topLeft(), track.bottomLeft());
        fill.setColorAt(0, colour::kAccent.lighter(115));
        fill.setColorAt(1, colour::kAccentDeep);
        painter.setPen(QPen(QColor(0x1c, 0x4c, 0x88), 1));
        painter.setBrush(fill);
    } else {
        painter.setPen(QPen(QColor(0x34, 0x3c, 0x55), 1));
        painter.setBrush(QColor(0x07, 0x09, 0x0e));
    }
    painter.drawRoundedRect(track, 2.5, 2.5);
    painter.end();
    return canvas.convertToFormat(QImage::Format_RGB32);
}

QImage SliderThumb(qreal scale) {
    QImage canvas = ScaledCanvas(QSize(18, 12), scale);
    canvas.fill(colour::kWell);
    QPainter painter(&canvas);
    // Three cells, each 6 wide, sit side by side in the 18-wide strip, each with its own face
    // colour and edge colour.
    const QColor faces[3] = {QColor(0xc8, 0xcf, 0xde), QColor(0xff, 0xff, 0xff), colour::kAccent};
    const QColor edges[3] = {QColor(0x50, 0x59, 0x74), colour::kAccent, colour::kAccentDeep};
    const qreal px = 1 / scale;  // one device pixel
    for (int cell = 0; cell < 3; ++cell) {
        const int x = cell * 6;
        // lighter(100) leaves the white middle face unchanged, and the other two faces brighten by
        // 12 per cent.
        const QColor shine = faces[cell].lighter(cell == 1 ? 100 : 112);
        if (scale == 1) {
            // Square pixels only: the indexed bitmap keeps few colours.
            painter.fillRect(QRect(x + 1, 0, 4, 12), edges[cell]);
            painter.fillRect(QRect(x, 1, 6, 10), edges[cell]);
            painter.fillRect(QRect(x + 1, 1, 4, 10), faces[cell]);
            painter.fillRect(QRect(x + 2, 2, 1, 8), shine);
            continue;
        }
        // With finer pixels: round corners and an edge and a shine one device pixel wide.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(edges[cell]);
        painter.drawRoundedRect(QRectF(x, 0, 6, 12), 1.5, 1.5);
        painter.setBrush(faces[cell]);
        // The face is inset by one device pixel with the radius reduced by the same amount, which
        // leaves an edge one device pixel wide.
        painter.drawRoundedRect(QRectF(x, 0, 6, 12).adjusted(px, px, -px, -px), 1.5 - px, 1.5 - px);
        painter.fillRect(QRectF(x + 2, 2, px, 8), shine);
    }
    painter.end();
    return canvas.convertToFormat(QImage::Format_RGB32);
}

QImage HeaderPiece(int which, qreal scale) {
    const QColor top(0xa8, 0xb2, 0xcd);
    const QColor bottom(0x82, 0x8d, 0xae);
    const QColor groove(0x3a, 0x42, 0x5c);
    // At 1x the end pieces are 2 pixels wide, the fill piece is 1 wide, and all are 20 high. Scale
    // multiplies both sizes.
    QImage rgb(QSize(which == 2 ? 1 : 2, 20) * scale, QImage::Format_RGB32);
    const int last = rgb.width() - 1;
    for (int row = 0; row < rgb.height(); ++row) {
        // t is the row in 1x units over 19, clamped, because at scale 2 the last row reaches 19.5.
        const QColor fill = Mix(top, bottom, std::min(1.0, row / scale / 19.0));
        const bool bottomRow = row == rgb.height() - 1;  // a dark line under the band
        for (int x = 0; x <= last; ++x) {
            QColor colour;
            if (which == 2) {
                colour = bottomRow ? groove : fill;
            } else if (which == 0) {  // left edge: a light highlight line
                // In the left piece the first physical column is the highlight on every row,
                // including the bottom one.
                colour =
                    x == 0 ? QColor(0xd6, 0xdc, 0xea) : (bottomRow ? groove : fill.lighter(108));
            } else {  // right edge: shadow then a dark groove
                // In the right piece the last column is the groove and the column before it is the
                // shadow.
                colour = x == last ? groove : (x == last - 1 ? QColor(0x5e, 0x69, 0x8c) : fill);
            }
            rgb.setPixel(x, row, colour.rgb());
        }
    }
    return rgb;
}

QImage AppIcon(int size) {
    // Icons are drawn directly at the requested pixel size with no scale, one image per size.
    QImage image = TransparentCanvas(QSize(size, size));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    QLinearGradient fill(0, 0, s, s);
    fill.setColorAt(0, QColor(0x4f, 0x9c, 0xf2));
    fill.setColorAt(1, QColor(0x2a, 0x2f, 0x7a));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // The body is inset by 3 per cent with a corner radius of 22 per cent. At 256 that is 7.68
    // from each edge with a radius of 56.32.
    painter.drawRoundedRect(QRectF(s * 0.03, s * 0.03, s * 0.94, s * 0.94), s * 0.22, s * 0.22);
    // Broadcast waves around a play sign.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(
        QPen(QColor(255, 255, 255, 150), std::max(1.0, s * 0.06), Qt::SolidLine, Qt::RoundCap));
    const QPointF c(s * 0.42, s * 0.5);
    for (qreal r : {s * 0.3, s * 0.42}) {
        // Shifting the arc box by 0.08 s puts the arcs' centre at half the width, and each arc
        // spans 40 degrees above and below horizontal.
        painter.drawArc(QRectF(c.x() - r + s * 0.08, c.y() - r, 2 * r, 2 * r), -40 * 16, 80 * 16);
    }
    // The play triangle fills a box 36 per cent wide and 40 per cent high, starting 20 per cent
    // from the left.
    PaintGlyph(painter, Glyph::Play, QRectF(s * 0.2, s * 0.3, s * 0.36, s * 0.4),
               QColor(255, 255, 255), fill.stops().first().second);
    painter.end();
    return image;
}

QImage DividerCursor(bool hidden) {
    QImage image = TransparentCanvas(QSize(32, 32));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Two arrows pointing away from a bar (or a pair of bars for a hidden column).
    const qreal gap = hidden ? 4 : 2.5;
    auto addArrow = [&path, gap](qreal dir) {
        // Each arrow's tip is at 16 ± 13, so at 3 or 29. Its head is 6 deep and spans y 10 to 22,
        // and its shaft is 4 high and runs from the head to gap away from the centre.
        const qreal tipX = 16 + dir * 13;
        path.moveTo(tipX, 16);
        path.lineTo(tipX - dir * 6, 10);
        path.lineTo(tipX - dir * 6, 14);
        path.lineTo(16 + dir * gap, 14);
        path.lineTo(16 + dir * gap, 18);
        path.lineTo(tipX - dir * 6, 18);
        path.lineTo(tipX - dir * 6, 22);
        path.closeSubpath();
    };
    addArrow(-1);
    addArrow(1);
    if (hidden) {
        path.addRect(QRectF(13, 5, 2, 22));
        path.addRect(QRectF(17, 5, 2, 22));
    } else {
        path.addRect(QRectF(15, 5, 2, 22));
    }
    path.setFillRule(Qt::WindingFill);
    // A white stroke 2 wide is drawn first and then a black fill of the same path covers its inner
    // half, leaving a 1-pixel white outline around the black shape.
    painter.setPen(QPen(QColor(255, 255, 255), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0));
    painter.drawPath(path);
    painter.end();
    return image;
}

}  // namespace art
