#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QRegion>
#include <QString>

#include "skin/skin_bitmap.h"

// Style bits for CreateSkinButton (the button is always a child of its parent).
inline constexpr unsigned kSkinButtonVisible = 0x1;
inline constexpr unsigned kSkinButtonTabStop = 0x2;

// The ring drawn inside a button that Tab brought the focus to.
inline constexpr QColor kFocusRingColour{0xFF, 0xD4, 0x00};
inline constexpr int kFocusRingWidth = 2;

// A push button drawn from four skin bitmaps (normal, hover, pressed, disabled) and shaped by
// its normal bitmap's key colour: the pointer lights it and clicks it only over opaque pixels.
// A click (mouse released over the button, Space, or Enter while it has the focus) emits
// Command with the command id; a double click gives two commands.
class CSkinButton : public QAbstractButton {
    Q_OBJECT

public:
    enum class Image { Normal, Hover, Pressed, Disabled };

    explicit CSkinButton(QWidget* parent = nullptr);

    // Loads the four images, cuts the shape from the normal one (tolerance 8 per channel),
    // makes the button a child of parent with the given command id, sized to the shape's
    // bounding box at (0, 0). False when the normal image or its shape cannot be made.
    bool CreateSkinButton(const QString& caption, unsigned style, int normalId, int hoverId,
                          int pressedId, int disabledId, const QColor& key, QWidget* parent,
                          int commandId);

    // Sets the tooltip's text and switches the tooltip on or off.
    void SetButtonTip(const QString& text, bool activate);

    int CommandId() const { return m_nCommandId; }
    const QRegion& ButtonRegion() const { return m_region; }
    bool IsHover() const { return m_bHover; }
    // The image the button shows now.
    Image CurrentImage() const;

Q_SIGNALS:
    void Command(int commandId);

protected:
    bool hitButton(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void HoverTest(const QPoint& pos);
    const SkinBitmap& ImageFor(Image image) const;

    SkinBitmap m_normal, m_hover, m_pressed, m_disabled;
    QRegion m_region;
    int m_nCommandId = 0;
    bool m_bPressed = false;
    bool m_bHover = false;
    bool m_bFirstPaint = false;
    bool m_bKeyboardFocus = false;  // reached by Tab: a focus ring is drawn
    QString m_strTip;
};

// The usual command button of a skinned window: visible, a tab stop, magenta cut out, placed
// at `position` of `parent`, with `text` as window text and tooltip, disabled image = normal.
CSkinButton* AddCommandButton(QWidget* parent, int commandId, const QString& text, int normalId,
                              int hoverId, int pressedId, QPoint position);
