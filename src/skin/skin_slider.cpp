/*
 * Implements a QSlider drawn from bitmaps, with a child CSkinThumb window as its thumb.
 * TrackThumbRect turns the value into a pixel span along the control, and ValueAt turns a pixel
 * offset back into a value; both round to nearest, so painting and dragging agree. Value, range,
 * size and offset changes all end in PlaceThumb, which moves the thumb window to ThumbImageRect,
 * and in a repaint that splits the channel at the thumb. The thumb forwards its mouse events here
 * in slider coordinates, so a press on its image takes mousePressEvent's drag branch.
 */
#include "skin/skin_slider.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>

#include "skin/skin_thumb.h"

namespace {
constexpr int kToolTipDelayMs = 100;
constexpr int kDefaultThumbLength = 6;
constexpr int kPagesPerRange = 5;
}  // namespace

CSkinSlider::CSkinSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    Init();
}

CSkinSlider::CSkinSlider(Qt::Orientation orientation, QWidget* parent)
    : QSlider(orientation, parent) {
    Init();
}

void CSkinSlider::Init() {
    setMouseTracking(true);
    // paintEvent covers every pixel, with the channel images or with the window colour, so Qt need
    // not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_tipDelay.setSingleShot(true);
    m_tipDelay.setInterval(kToolTipDelayMs);
    // The delay fires only once mouse moves stop restarting it, and then shows the tooltip at
    // once.
    connect(&m_tipDelay, &QTimer::timeout, this, [this] { RefreshToolTip(true); });
    connect(this, &QSlider::valueChanged, this, [this] {
        RefreshToolTip(false);
        PlaceThumb();
        update();
    });
    connect(this, &QSlider::rangeChanged, this, [this](int minimum, int maximum) {
        // A track bar's page is a fifth of its range.
        setPageStep(std::max(1, (maximum - minimum) / kPagesPerRange));
        PlaceThumb();
        update();
    });
}

void CSkinSlider::UseThumbImage(int bitmapId, int cellWidth, int cellHeight) {
    // Only the first call with a nonzero id creates the thumb; a cursor stored earlier by
    // SetThumbCursor is applied to it here.
    if (m_pThumb != nullptr || bitmapId == 0) return;
    m_pThumb = new CSkinThumb(this);
    m_pThumb->LoadImage(bitmapId, cellWidth, cellHeight);
    m_pThumb->SetForwardMouse(true);
    if (m_bThumbCursorSet) m_pThumb->SetThumbCursor(m_thumbCursor);
    m_pThumb->show();
    RefreshToolTip(false);
    PlaceThumb();
}

void CSkinSlider::UseChannelImages(int rightBitmapId, int leftBitmapId) {
    m_right.Load(rightBitmapId);
    m_left.Load(leftBitmapId);
    // The control takes the left image's size, the area the two channel images are drawn into.
    if (m_left.IsLoaded()) resize(m_left.Width(), m_left.Height());
    PlaceThumb();
    update();
}

void CSkinSlider::SetChannelOffset(int offset) {
    m_nChannelOffset = offset;
    PlaceThumb();
    update();
}

void CSkinSlider::SetSliderCursor(const QCursor& cursor) {
    setCursor(cursor);
}

void CSkinSlider::SetThumbCursor(const QCursor& cursor) {
    m_thumbCursor = cursor;
    m_bThumbCursorSet = true;
    if (m_pThumb != nullptr) m_pThumb->SetThumbCursor(cursor);
}

int CSkinSlider::ThumbLength() const {
    // Without a loaded thumb strip the thumb is 6 pixels long; otherwise it is the cell's width
    // when horizontal and its height when vertical.
    if (m_pThumb == nullptr || !m_pThumb->Strip().IsLoaded()) return kDefaultThumbLength;
    return orientation() == Qt::Horizontal ? m_pThumb->Strip().CellWidth()
                                           : m_pThumb->Strip().CellHeight();
}

QRect CSkinSlider::TrackThumbRect() const {
    const bool across = orientation() == Qt::Horizontal;
    const int length = ThumbLength();
    const int travel = std::max(0, (across ? width() : height()) - length);
    const int span = maximum() - minimum();
    // A rounded share of the travel, computed in 64 bits so value times travel cannot overflow:
    // width 106 and thumb 6 give travel 100, and value 37 of 0..100 starts at (3700 + 50) / 100 =
    // 37. An empty range pins the thumb at 0.
    const int start =
        span <= 0 ? 0
                  : static_cast<int>(
                        (static_cast<long long>(value() - minimum()) * travel + span / 2) / span);
    return across ? QRect(start, 0, length, height()) : QRect(0, start, width(), length);
}

QRect CSkinSlider::ThumbImageRect() const {
    const QRect thumb = TrackThumbRect();
    const QSize image = m_pThumb != nullptr && m_pThumb->Strip().IsLoaded()
                            ? QSize(m_pThumb->Strip().CellWidth(), m_pThumb->Strip().CellHeight())
                            : thumb.size();
    // Across the direction of travel the image starts at the channel offset and keeps the cell's
    // own size.
    if (orientation() == Qt::Horizontal)
        return QRect(thumb.left() + (image.width() - thumb.width()) / 2, m_nChannelOffset,
                     image.width(), image.height());
    return QRect(m_nChannelOffset, thumb.top() + (image.height() - thumb.height()) / 2,
                 image.width(), image.height());
}

QString CSkinSlider::ToolTipText() const {
    return QString::asprintf("%d%%", value());
}

void CSkinSlider::RefreshToolTip(bool showNow) {
    const QString text = ToolTipText();
    setToolTip(text);
    if (m_pThumb != nullptr) m_pThumb->setToolTip(text);
    // The tooltip is re-shown only when one is visible or the delay asked for it, and only while
    // the pointer is over the slider or its thumb, or a drag is on.
    if (showNow || QToolTip::isVisible()) {
        if (underMouse() || (m_pThumb != nullptr && m_pThumb->underMouse()) || m_bDragging)
            QToolTip::showText(QCursor::pos(), text, this);
    }
}

void CSkinSlider::PlaceThumb() {
    if (m_pThumb != nullptr) m_pThumb->move(ThumbImageRect().topLeft());
}

void CSkinSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!m_left.IsLoaded() || !m_right.IsLoaded() || m_pThumb == nullptr) {
        painter.fillRect(rect(), palette().color(QPalette::Window));
        return;
    }
    const QRect image = ThumbImageRect();
    if (orientation() == Qt::Horizontal) {
        // The split is one past the thumb image's far edge, so the left image shows before and
        // under the thumb and the right image after it; clamping keeps both areas inside the
        // control.
        const int split = std::clamp(image.right() + 1, 0, width());
        m_left.DrawArea(painter, QRect(0, 0, split, height()));
        m_right.DrawArea(painter, QRect(split, 0, width() - split, height()));
    } else {
        const int split = std::clamp(image.bottom() + 1, 0, height());
        m_left.DrawArea(painter, QRect(0, 0, width(), split));
        m_right.DrawArea(painter, QRect(0, split, width(), height() - split));
    }
    if (hasFocus()) {  // the keyboard's Page Up, Page Down, Home and End move it now
        painter.setPen(QPen(QColor(0x5a, 0xb0, 0xff), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    // Moving the thumb window on every paint keeps it aligned after any change that repainted the
    // slider.
    PlaceThumb();
}

void CSkinSlider::focusInEvent(QFocusEvent* event) {
    QSlider::focusInEvent(event);
    update();
}

void CSkinSlider::focusOutEvent(QFocusEvent* event) {
    QSlider::focusOutEvent(event);
    update();
}

void CSkinSlider::wheelEvent(QWheelEvent* event) {
    // Accepting without calling QSlider keeps the wheel from changing the value and from reaching
    // the parent.
    event->accept();
}

int CSkinSlider::ValueAt(int along) const {
    const int length = ThumbLength();
    // At least 1, so the division below is never by zero.
    const int travel = std::max(1, (orientation() == Qt::Horizontal ? width() : height()) - length);
    const int span = maximum() - minimum();
    // Inverse of TrackThumbRect: travel 50 over 0..100 maps 12 to (1200 + 25) / 50 = 24; offsets
    // before 0 or past the travel give the range's ends.
    const int clamped = std::clamp(along, 0, travel);
    return minimum() +
           static_cast<int>((static_cast<long long>(clamped) * span + travel / 2) / travel);
}

void CSkinSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        event->ignore();
        return;
    }
    const QPoint pos = event->position().toPoint();
    const bool across = orientation() == Qt::Horizontal;
    const QRect thumb = TrackThumbRect();
    const int along = across ? pos.x() : pos.y();
    const int thumbStart = across ? thumb.left() : thumb.top();
    event->accept();
    if (!thumb.contains(pos)) {
        // A press in the channel moves the thumb one page towards the pointer.
        triggerAction(along < thumbStart ? SliderPageStepSub : SliderPageStepAdd);
        return;
    }
    // Dragging keeps the pointer where it took hold of the thumb.
    m_nGrabOffset = along - thumbStart;
    m_bDragging = true;
    // setSliderDown makes QSlider report the press and treat the position changes that follow as a
    // drag.
    setSliderDown(true);
    // The value is recomputed from the thumb's pixel start, so a press without movement can round
    // it to the value that pixel maps to.
    setSliderPosition(ValueAt(along - m_nGrabOffset));
}

void CSkinSlider::mouseMoveEvent(QMouseEvent* event) {
    if (m_bDragging) {
        const QPoint pos = event->position().toPoint();
        setSliderPosition(
            ValueAt((orientation() == Qt::Horizontal ? pos.x() : pos.y()) - m_nGrabOffset));
    } else {
        // Without a drag each move restarts the 100 ms delay, so the tooltip appears once the
        // pointer rests; the mouse tracking set in Init delivers these moves with no button down.
        m_tipDelay.start();
    }
    RefreshToolTip(false);
    update();
    event->accept();
}

void CSkinSlider::mouseReleaseEvent(QMouseEvent* event) {
    // Only a left-button release ends a drag begun in mousePressEvent; other releases pass on.
    if (event->button() != Qt::LeftButton || !m_bDragging) {
        event->ignore();
        return;
    }
    m_bDragging = false;
    setSliderDown(false);
    RefreshToolTip(false);
    event->accept();
}

void CSkinSlider::resizeEvent(QResizeEvent* event) {
    QSlider::resizeEvent(event);
    // A new size changes the travel, so the thumb's place is recomputed.
    PlaceThumb();
}
