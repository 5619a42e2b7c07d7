#pragma once

#include <QCursor>
#include <QWidget>

#include "skin/image_strip.h"

// The small image window that is a skinned slider's thumb: cell 0 normal, 1 under the
// pointer, 2 pressed. With forward-mouse set it passes the pointer's moves, presses and
// releases on to its parent in the parent's coordinates, so dragging it drags the slider.
class CSkinThumb : public QWidget {
    Q_OBJECT

public:
    explicit CSkinThumb(QWidget* parent = nullptr);

    bool LoadImage(int bitmapId, int cellWidth, int cellHeight);
    const ImageStrip& Strip() const { return m_strip; }
    int CurrentCell() const { return m_nCell; }

    void SetToggleMode(bool on) { m_bToggleMode = on; }
    void SetSendCommand(bool on) { m_bSendCommand = on; }
    void SetForwardMouse(bool on) { m_bForwardMouse = on; }
    void SetThumbCursor(const QCursor& cursor);

Q_SIGNALS:
    // The thumb was pressed (with send-command) or released (without).
    void Command(int id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Forward(QMouseEvent* event);
    void SetCell(int cell);

    ImageStrip m_strip;
    int m_nCell = 0;
    bool m_bToggled = false;
    bool m_bToggleMode = false;
    bool m_bSendCommand = false;
    bool m_bForwardMouse = false;
};
