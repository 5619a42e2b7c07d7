/*
 * Implements a slider thumb as a child widget that paints one cell of an image strip, picking the
 * cell from pointer and toggle state through SetCell, which repaints only on a change. Each mouse
 * handler ends in Forward, which re-sends the event to the parent in the parent's coordinates.
 */
#include "skin/skin_thumb.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

CSkinThumb::CSkinThumb(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::ArrowCursor);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
}

bool CSkinThumb::LoadImage(int bitmapId, int cellWidth, int cellHeight) {
    // On failure the widget keeps its size.
    if (!m_strip.Load(bitmapId, cellWidth, cellHeight)) return false;
    resize(m_strip.CellWidth(), m_strip.CellHeight());
    update();
    return true;
}

void CSkinThumb::SetThumbCursor(const QCursor& cursor) {
    setCursor(cursor);
}

void CSkinThumb::SetCell(int cell) {
    if (cell == m_nCell) return;
    m_nCell = cell;
    update();
}

void CSkinThumb::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!m_strip.IsLoaded()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    m_strip.DrawCell(painter, m_nCell, QPoint(0, 0));
}

void CSkinThumb::enterEvent(QEnterEvent* event) {
    // Single-cell strips stay on cell 0; a toggled thumb stays on its pressed cell.
    if (m_strip.CellCount() > 1) SetCell(m_bToggled ? 2 : 1);
    QWidget::enterEvent(event);
}

void CSkinThumb::leaveEvent(QEvent* event) {
    SetCell(m_bToggled && m_strip.CellCount() > 1 ? 2 : 0);
    QWidget::leaveEvent(event);
}

void CSkinThumb::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Cell 2 shows only with three or more cells and when not toggled; pressing a toggled
        // thumb returns it to cell 0.
        SetCell(m_strip.CellCount() >= 3 && !m_bToggled ? 2 : 0);
        if (m_bToggleMode) m_bToggled = !m_bToggled;
        if (m_bSendCommand) Q_EMIT Command(0);
    }
    Forward(event);
}

void CSkinThumb::mouseMoveEvent(QMouseEvent* event) {
    Forward(event);
}

void CSkinThumb::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        if (!m_bToggled) {
            // The hover cell is shown only if the release happens over the thumb.
            const bool over = rect().contains(event->position().toPoint());
            SetCell(m_strip.CellCount() > 1 && over ? 1 : 0);
        }
        if (!m_bSendCommand) Q_EMIT Command(0);
    }
    Forward(event);
}

void CSkinThumb::Forward(QMouseEvent* event) {
    QWidget* target = parentWidget();
    if (!m_bForwardMouse || target == nullptr) {
        event->ignore();
        return;
    }
    // Only the local position is mapped into the parent; scene and global positions stay, and
    // sendEvent delivers before the original is accepted.
    const QPointF local = mapToParent(event->position());
    QMouseEvent forwarded(event->type(), local, event->scenePosition(), event->globalPosition(),
                          event->button(), event->buttons(), event->modifiers(),
                          event->pointingDevice());
    QCoreApplication::sendEvent(target, &forwarded);
    event->accept();
}
