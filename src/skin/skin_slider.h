#pragma once

#include <QCursor>
#include <QSlider>
#include <QTimer>

#include "skin/image_strip.h"

class CSkinThumb;

// A track bar drawn from bitmaps: the channel left of the thumb from one image, the part right
// of it from another, and the thumb as a small image window that lights up under the pointer.
// A tooltip shows the position as "50%". The mouse wheel does not move it. A dotted frame
// shows that it has the keyboard focus.
class CSkinSlider : public QSlider {
    Q_OBJECT

public:
    explicit CSkinSlider(QWidget* parent = nullptr);
    explicit CSkinSlider(Qt::Orientation orientation, QWidget* parent = nullptr);

    // Creates the thumb window from bitmapId cut into cells (once; later calls and an id of 0
    // do nothing) and sets up the tooltip.
    void UseThumbImage(int bitmapId, int cellWidth, int cellHeight);
    // Loads the channel's right and left parts and takes the left part's size.
    void UseChannelImages(int rightBitmapId, int leftBitmapId);
    // Pixels between the control's edge and the thumb, across the direction of travel.
    void SetChannelOffset(int offset);
    int ChannelOffset() const { return m_nChannelOffset; }
    // The cursors shown over the channel and over the thumb.
    void SetSliderCursor(const QCursor& cursor);
    void SetThumbCursor(const QCursor& cursor);

    CSkinThumb* Thumb() const { return m_pThumb; }
    // The thumb's place along the channel for the current position, as the track bar sees it.
    QRect TrackThumbRect() const;
    // Where the thumb image is drawn.
    QRect ThumbImageRect() const;
    // "%d%%" of the position.
    QString ToolTipText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Init();
    int ThumbLength() const;
    int ValueAt(int along) const;
    void RefreshToolTip(bool showNow);
    void PlaceThumb();

    CSkinThumb* m_pThumb = nullptr;
    ImageStrip m_left;
    ImageStrip m_right;
    int m_nChannelOffset = 0;
    int m_nGrabOffset = 0;  // pointer's distance from the thumb's start while dragging
    bool m_bDragging = false;
    QCursor m_thumbCursor;
    bool m_bThumbCursorSet = false;
    QTimer m_tipDelay;  // the tooltip appears 100 ms after the pointer rests
};
