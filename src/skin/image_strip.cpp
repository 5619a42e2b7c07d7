/*
 * Holds one skin pixmap cut into equal cells along its longer side and draws a cell, a sub-area or
 * the whole image, each shifted by the draw offset. Source rectangles are given in the bitmap's
 * own pixels and turned into device pixels by SkinPixmapRect, so a sharper drawing of higher
 * device pixel ratio draws at the same size as the plain bitmap.
 */
#include "skin/image_strip.h"

#include <QPainter>

#include "skin/skin_bitmap.h"

bool ImageStrip::Load(int bitmapId, int cellWidth, int cellHeight) {
    SkinBitmap skin;
    // A missing or undecodable resource leaves the strip empty, as after construction.
    if (!LoadSkinBitmap(skin, bitmapId)) {
        *this = ImageStrip();
        return false;
    }
    return SetImage(skin.pixmap, cellWidth, cellHeight);
}

bool ImageStrip::SetImage(const QPixmap& pixmap, int cellWidth, int cellHeight) {
    *this = ImageStrip();
    // The strip is reset before this check, so a null pixmap also leaves it empty.
    if (pixmap.isNull()) return false;
    m_pixmap = pixmap;
    const QSize size = SkinPixmapSize(pixmap);
    m_nCellWidth = cellWidth > 0 ? cellWidth : size.width();
    m_nCellHeight = cellHeight > 0 ? cellHeight : size.height();
    m_bVertical = size.height() > size.width();
    // The cells run along the longer side: 64 by 16 with cell width 16 runs across with 4 cells,
    // and a remainder narrower than a cell is not counted.
    m_nCellCount = m_bVertical ? size.height() / m_nCellHeight : size.width() / m_nCellWidth;
    return true;
}

int ImageStrip::Width() const {
    return SkinPixmapSize(m_pixmap).width();
}

int ImageStrip::Height() const {
    return SkinPixmapSize(m_pixmap).height();
}

void ImageStrip::DrawCell(QPainter& painter, int cell, const QPoint& at) const {
    if (m_pixmap.isNull() || cell < 0 || cell >= m_nCellCount) return;
    const QPoint source =
        m_bVertical ? QPoint(0, cell * m_nCellHeight) : QPoint(cell * m_nCellWidth, 0);
    // At device pixel ratio 2, cell 1 of a strip with 16-wide cells reads device x 32 to 64 and
    // still draws 16 pixels wide.
    painter.drawPixmap(QRectF(at + m_ptOffset, QSize(m_nCellWidth, m_nCellHeight)), m_pixmap,
                       SkinPixmapRect(m_pixmap, QRect(source, QSize(m_nCellWidth, m_nCellHeight))));
}

void ImageStrip::DrawArea(QPainter& painter, const QRect& area) const {
    if (m_pixmap.isNull() || area.isEmpty()) return;
    painter.drawPixmap(QRectF(area.translated(m_ptOffset)), m_pixmap,
                       SkinPixmapRect(m_pixmap, area));
}

void ImageStrip::DrawImage(QPainter& painter, const QRect& area, bool centre, bool stretch) const {
    if (m_pixmap.isNull()) return;
    if (stretch) {
        // Stretching ignores centre and scales the whole pixmap into the shifted area.
        painter.drawPixmap(area.translated(m_ptOffset), m_pixmap);
        return;
    }
    QPoint at = area.topLeft();
    if (centre) {
        at.rx() += std::max(0, (area.width() - Width()) / 2);
        at.ry() += std::max(0, (area.height() - Height()) / 2);
    }
    painter.drawPixmap(at + m_ptOffset, m_pixmap);
}
