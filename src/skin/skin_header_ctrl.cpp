/*
 * Paints a list header from three skin pixmaps: a fill band across the width, plus left and right
 * edge pieces at every visible section. When pieces are missing it uses a gradient band and plain
 * divider lines. paintEvent fills the background and band, then PaintItem draws each section's
 * edges, elided heading text and, for the column given to SetSortIndicator, a filled triangle
 * built by SortArrow. HeadingWidth adds the same margins and arrow reserve that PaintItem and
 * SortArrow subtract, so a section sized by it leaves exactly one pixel of room and shows the
 * arrow.
 */
#include "skin/skin_header_ctrl.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>

#include "skin/list_constants.h"
#include "skin/skin_bitmap.h"
#include "skin/skin_resource_ids.h"

namespace {

QFont HeaderFont() {
    // One helper builds the font, so painting and HeadingWidth's metrics measure the same face,
    // pixel size and weight.
    QFont font(QString::fromLatin1(kHeaderFontFamily));
    font.setPixelSize(kHeaderFontPixelSize);
    font.setWeight(static_cast<QFont::Weight>(kHeaderFontWeight));
    return font;
}

}  // namespace

CSkinHeaderCtrl::CSkinHeaderCtrl(QWidget* parent)
    : CHideableHeaderCtrl(parent),
      m_bmpLeft(LoadSkinPixmap(kBmpHeaderLeft)),
      m_bmpRight(LoadSkinPixmap(kBmpHeaderRight)),
      m_bmpFill(LoadSkinPixmap(kBmpHeaderFill)) {
    setFont(HeaderFont());
    // WA_OpaquePaintEvent tells Qt the viewport paints every pixel itself, which paintEvent does
    // by filling the whole rect first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

void CSkinHeaderCtrl::SetSortIndicator(int nCol, bool bAscending) {
    m_nSortColumn = nCol;
    m_bSortAscending = bAscending;
    // Only a repaint is queued; the rows are sorted elsewhere.
    viewport()->update();
}

std::optional<QPolygon> CSkinHeaderCtrl::SortArrow(const QRect& textRect, int nTextWidth,
                                                   Qt::Alignment alignment, bool bAscending) {
    const bool bCentred = (alignment & Qt::AlignHCenter) != 0;
    // Room left beside the text after the reserve, which differs for centred and side alignment: a
    // 100-pixel rect with 70-pixel text and a 30-pixel reserve leaves 0, so no arrow is drawn.
    const int nRoom =
        textRect.width() - nTextWidth - (bCentred ? kHeaderArrowRoomCentred : kHeaderArrowRoomSide);
    if (nRoom <= 0) return std::nullopt;
    // Edges as the classic drawing code counts them: right and bottom are one past the last
    // pixel.
    const int nLeft = textRect.left();
    const int nTop = textRect.top();
    const int nRight = textRect.left() + textRect.width();
    const int nBottom = textRect.top() + textRect.height();
    // w insets the triangle vertically: for a 16-pixel-high rect w is 6, so an ascending arrow has
    // its base at bottom-6 and its tip at top+5, pointing up, while descending swaps base and tip.
    const int w = (textRect.height() - 4) / 2;
    const int yBase = bAscending ? nBottom - w : nTop + w;
    const int yTip = bAscending ? nTop + w - 1 : nBottom - w;
    // Left-aligned text gets the arrow at the rect's right end; right-aligned and centred text get
    // it at the left end.
    const bool bLeftAligned = !bCentred && (alignment & Qt::AlignRight) == 0;
    QPolygon arrow;
    if (bLeftAligned) {
        if (bAscending) {
            // The ascending base spans 10 pixels and the descending base 8, both centred on the
            // tip's column, six pixels in from the chosen edge.
            arrow << QPoint(nRight - 1, yBase) << QPoint(nRight - 11, yBase);
        } else {
            arrow << QPoint(nRight - 10, yBase) << QPoint(nRight - 2, yBase);
        }
        arrow << QPoint(nRight - 6, yTip);
    } else {
        if (bAscending) {
            arrow << QPoint(nLeft + 1, yBase) << QPoint(nLeft + 11, yBase);
        } else {
            arrow << QPoint(nLeft + 10, yBase) << QPoint(nLeft + 2, yBase);
        }
        arrow << QPoint(nLeft + 6, yTip);
    }
    return arrow;
}

void CSkinHeaderCtrl::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(viewport());
    const int nWidth = viewport()->width();
    painter.fillRect(viewport()->rect(), kHeaderBackground);
    const QRect band(kHeaderFillStart, 0, nWidth - kHeaderFillStart, kHeaderHeight);
    // With the fill strip it is stretched over the whole band; otherwise the gradient covers the
    // same band.
    if (!m_bmpFill.isNull()) {
        painter.drawPixmap(band, m_bmpFill);
    } else {
        // Without the skin's fill strip, a light band keeps the black text readable.
        QLinearGradient gradient(0, 0, 0, kHeaderHeight);
        gradient.setColorAt(0, kHeaderPlainTop);
        gradient.setColorAt(1, kHeaderPlainBottom);
        painter.fillRect(band, gradient);
    }
    // Sections are visited in logical order, but each is placed by its viewport position, so moved
    // columns land where they are shown.
    for (int nCol = 0; nCol < count(); ++nCol) {
        if (!isSectionHidden(nCol)) PaintItem(painter, nCol);
    }
}

int CSkinHeaderCtrl::HeadingWidth(int nCol) const {
    // Without a model there is no heading to measure.
    if (model() == nullptr) return 0;
    const QString strText = model()->headerData(nCol, orientation()).toString();
    const QVariant format = model()->headerData(nCol, orientation(), Qt::TextAlignmentRole);
    const bool bCentred =
        format.isValid() && (Qt::Alignment(format.toInt()) & Qt::AlignHCenter) != 0;
    // The arrow needs strictly more room than this beside the text.
    const int nArrowRoom = (bCentred ? kHeaderArrowRoomCentred : kHeaderArrowRoomSide) + 1;
    // With 50-pixel text, 4-pixel margins and a 20-pixel side reserve the width is 50 + 8 + 21 =
    // 79.
    return QFontMetrics(font()).horizontalAdvance(strText) + 2 * kHeaderTextMargin + nArrowRoom;
}

void CSkinHeaderCtrl::PaintItem(QPainter& painter, int nCol) const {
    const QRect item(sectionViewportPosition(nCol), 0, sectionSize(nCol), viewport()->height());
    const int nRight = item.left() + item.width();
    if (HasSkinBitmaps()) {
        // The first visual section draws its left piece at its own edge; later ones start one
        // pixel further left, over the last pixel of the previous section's right piece, and draw
        // a one-pixel fill strip just after it.
        if (visualIndex(nCol) == 0) {
            painter.drawPixmap(item.left(), 0, m_bmpLeft);
        } else {
            painter.drawPixmap(item.left() - 1, 0, m_bmpLeft);
            painter.drawPixmap(QRect(item.left() + 1, 0, 1, kHeaderHeight), m_bmpFill);
        }
        painter.drawPixmap(nRight - 2, 0, m_bmpRight);
    } else if (item.width() > 0) {
        // Without the pieces, a one-pixel divider at the section's right edge, inset 2 pixels top
        // and bottom; zero-width sections get none.
        painter.fillRect(QRect(nRight - 1, 2, 1, item.height() - 4), kHeaderPlainDivider);
    }

    const QRect textRect =
        item.adjusted(kHeaderTextMargin, kHeaderTextMargin, -kHeaderTextMargin, -kHeaderTextMargin);
    // A section no wider or taller than twice the margin gets only its edges.
    if (textRect.width() <= 0 || textRect.height() <= 0) return;
    const QString strText =
        model() ? model()->headerData(nCol, orientation()).toString() : QString();
    Qt::Alignment alignment = Qt::AlignLeft;
    if (model() != nullptr) {
        const QVariant format = model()->headerData(nCol, orientation(), Qt::TextAlignmentRole);
        // Only the horizontal part of the model's alignment is kept, since vertical centring is
        // added when drawing.
        if (format.isValid()) alignment = Qt::Alignment(format.toInt()) & Qt::AlignHorizontal_Mask;
    }
    const QFontMetrics metrics(font());
    painter.setFont(font());
    painter.setPen(Qt::black);
    // Text wider than the rect ends in an ellipsis, while the arrow test below measures the full
    // text, not the elided one.
    painter.drawText(textRect, alignment | Qt::AlignVCenter | Qt::TextSingleLine,
                     metrics.elidedText(strText, Qt::ElideRight, textRect.width()));

    if (nCol != m_nSortColumn) return;
    const std::optional<QPolygon> arrow =
        SortArrow(textRect, metrics.horizontalAdvance(strText), alignment, m_bSortAscending);
    if (!arrow) return;
    painter.setPen(Qt::black);
    painter.setBrush(Qt::black);
    painter.drawPolygon(*arrow);
    // The brush is reset so the next section's text and pixmaps are not drawn with a black fill.
    painter.setBrush(Qt::NoBrush);
}
