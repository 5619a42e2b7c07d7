#pragma once

#include <QPixmap>
#include <QPoint>
#include <QRect>

class QPainter;

// A skin bitmap cut into equal cells, laid out across (wider than high) or down (higher than
// wide). Sizes and places are in pixels of the bitmap's own size, also when the pixmap is its
// sharper drawing at a higher device pixel ratio.
class ImageStrip {
public:
    // Loads bitmap resource bitmapId; a cell size of 0 takes the whole bitmap's width or height.
    bool Load(int bitmapId, int cellWidth = 0, int cellHeight = 0);
    // The same from pixels already in memory.
    bool SetImage(const QPixmap& pixmap, int cellWidth = 0, int cellHeight = 0);

    bool IsLoaded() const { return !m_pixmap.isNull(); }
    const QPixmap& Pixmap() const { return m_pixmap; }
    int CellWidth() const { return m_nCellWidth; }
    int CellHeight() const { return m_nCellHeight; }
    int CellCount() const { return m_nCellCount; }
    bool IsVertical() const { return m_bVertical; }
    int Width() const;
    int Height() const;

    QPoint DrawOffset() const { return m_ptOffset; }
    void SetDrawOffset(const QPoint& offset) { m_ptOffset = offset; }

    // Draws cell `cell` at `at` plus the draw offset.
    void DrawCell(QPainter& painter, int cell, const QPoint& at) const;
    // Copies the part of the image that lies under `area` (same coordinates) into `area`.
    void DrawArea(QPainter& painter, const QRect& area) const;
    // Draws the whole image into area: stretched to it, or at its own size, centred when
    // asked (the image's top left stays put when it is larger than the area).
    void DrawImage(QPainter& painter, const QRect& area, bool centre, bool stretch) const;

private:
    QPixmap m_pixmap;
    int m_nCellWidth = 0;
    int m_nCellHeight = 0;
    int m_nCellCount = 0;
    bool m_bVertical = false;
    QPoint m_ptOffset;
};
