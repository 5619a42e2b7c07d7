/*
 * Builds a shaped push button from four skin bitmaps. CreateSkinButton loads the bitmaps and cuts
 * a region from the normal image by key colour. It then moves that region so its bounding box
 * starts at (0, 0), and sizes and masks the widget to it. The same region drives hit testing,
 * hover tracking and the paint clip. Hover and press state live in m_bHover and m_bPressed, which
 * the mouse handlers keep up to date, and paintEvent picks the image from enabled, down and hover
 * state in that order.
 */
#include "skin/skin_button.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "skin/bitmap_region.h"

CSkinButton::CSkinButton(QWidget* parent) : QAbstractButton(parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    // Every clicked signal, whether from mouse, Space or animateClick, becomes Command carrying
    // m_nCommandId as it is when the signal fires, so a later CreateSkinButton with another id
    // changes what is emitted.
    connect(this, &QAbstractButton::clicked, this, [this] { Q_EMIT Command(m_nCommandId); });
}

bool CSkinButton::CreateSkinButton(const QString& caption, unsigned style, int normalId,
                                   int hoverId, int pressedId, int disabledId, const QColor& key,
                                   QWidget* parent, int commandId) {
    LoadSkinBitmap(m_normal, normalId);
    LoadSkinBitmap(m_hover, hoverId);
    LoadSkinBitmap(m_pressed, pressedId);
    LoadSkinBitmap(m_disabled, disabledId);
    // Without a loaded normal image there is no shape: the region stays empty, its bounding box
    // has zero size and the function reports failure.
    const std::optional<QRegion> region =
        m_normal.IsLoaded() ? MakeRegionFromBitmap(m_normal.image, key, kSkinKeyTolerance)
                            : std::nullopt;
    m_region = region.value_or(QRegion());
    // The shape's bounding box sits at (0, 0) in button coordinates.
    const QRect box = m_region.boundingRect();
    // Shifting by the box's top-left puts the region in widget coordinates: a shape spanning (5,3)
    // to (44,22) in the bitmap becomes (0,0) to (39,19), and the widget is sized 40 by 20.
    m_region.translate(-box.topLeft());

    // Only reparents when the parent differs, because setParent hides the widget; visibility is
    // set from the style further down in any case.
    if (parent != parentWidget()) setParent(parent);
    m_nCommandId = commandId;
    setText(caption);
    setAccessibleName(caption);
    setFocusPolicy((style & kSkinButtonTabStop) != 0 ? Qt::TabFocus : Qt::NoFocus);
    setGeometry(0, 0, box.width(), box.height());
    // An empty shape falls back to a one-pixel mask rather than an empty region.
    setMask(m_region.isEmpty() ? QRegion(0, 0, 1, 1) : m_region);
    m_bFirstPaint = true;
    m_bHover = false;
    m_bPressed = false;
    setVisible((style & kSkinButtonVisible) != 0);
    // The widget is configured even on failure, so a false return still leaves a child button,
    // just one with no shape to click.
    return region.has_value() && !m_region.isEmpty();
}

void CSkinButton::SetButtonTip(const QString& text, bool activate) {
    m_strTip = text;
    setToolTip(activate ? text : QString());
}

CSkinButton::Image CSkinButton::CurrentImage() const {
    // Disabled wins over pressed, and pressed over hover, so a disabled button never shows its
    // hover or pressed image.
    if (!isEnabled()) return Image::Disabled;
    if (isDown()) return Image::Pressed;
    if (m_bHover) return Image::Hover;
    return Image::Normal;
}

const SkinBitmap& CSkinButton::ImageFor(Image image) const {
    switch (image) {
        case Image::Disabled:
            return m_disabled;
        case Image::Pressed:
            return m_pressed;
        case Image::Hover:
            return m_hover;
        case Image::Normal:
            // Normal breaks out of the switch so it, and any value outside the enum, ends at
            // m_normal.
            break;
    }
    return m_normal;
}

bool CSkinButton::hitButton(const QPoint& pos) const {
    // QAbstractButton asks this on press and release, so only points inside the cut shape press or
    // click the button.
    return m_region.contains(pos);
}

void CSkinButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Clipping to the shape keeps the key-coloured parts of the bitmap undrawn.
    painter.setClipRegion(m_region);
    DrawSkinBitmap(painter, ImageFor(CurrentImage()), QPoint(0, 0));
    // The ring needs both a keyboard-caused focus and current focus, so a mouse focus draws
    // nothing.
    if (m_bKeyboardFocus && hasFocus()) {
        // A solid light ring inside the shape's edge: seen at a glance on the dark skin.
        painter.setPen(
            QPen(kFocusRingColour, kFocusRingWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        // Inset 3 pixels so the 2-pixel pen stays inside the box: for a 40 by 20 box the ring is
        // the rectangle at (3,3) sized 34 by 14.
        painter.drawRect(QRectF(m_region.boundingRect()).adjusted(3, 3, -3, -3));
    }
    m_bFirstPaint = false;
}

// A focused push button takes Enter as a press, as Space; the window's own Enter (its
// default action) is for when no button has the focus.
void CSkinButton::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Any modifier other than the keypad flag goes to the base class, so Ctrl+Enter does not
    // press, while keypad Enter alone still does.
    if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QAbstractButton::keyPressEvent(event);
        return;
    }
    event->accept();
    // Auto-repeat is accepted but ignored, so holding Enter gives one click.
    if (!event->isAutoRepeat()) animateClick();
}

void CSkinButton::focusInEvent(QFocusEvent* event) {
    // Only Tab, Backtab and shortcut focus set the flag; a click or a plain setFocus call draws no
    // ring.
    m_bKeyboardFocus = event->reason() == Qt::TabFocusReason ||
                       event->reason() == Qt::BacktabFocusReason ||
                       event->reason() == Qt::ShortcutFocusReason;
    QAbstractButton::focusInEvent(event);
    // update makes the ring appear or vanish without waiting for another repaint.
    update();
}

void CSkinButton::focusOutEvent(QFocusEvent* event) {
    m_bKeyboardFocus = false;
    QAbstractButton::focusOutEvent(event);
    update();
}

void CSkinButton::HoverTest(const QPoint& pos) {
    // The cheap bounding-box test runs first, and the exact region test only when it passes.
    const bool inside = m_region.boundingRect().contains(pos) && m_region.contains(pos);
    // Repaints only on a change, and repaint paints at once rather than queueing.
    if (inside == m_bHover) return;
    m_bHover = inside;
    repaint();
}

void CSkinButton::mousePressEvent(QMouseEvent* event) {
    // Only a left press on the shape sets m_bPressed, which freezes hover tracking until the
    // release.
    if (event->button() == Qt::LeftButton && hitButton(event->position().toPoint()))
        m_bPressed = true;
    QAbstractButton::mousePressEvent(event);  // ignored (passed to the parent) off the shape
}

void CSkinButton::mouseMoveEvent(QMouseEvent* event) {
    // While pressed the hover state is kept, so dragging over transparent corners does not flicker
    // the image.
    if (!m_bPressed) HoverTest(event->position().toPoint());
    QAbstractButton::mouseMoveEvent(event);
}

void CSkinButton::mouseReleaseEvent(QMouseEvent* event) {
    // Hover is recomputed before the base class clicks, and m_bPressed cleared after it, so the
    // state after release matches the pointer.
    HoverTest(event->position().toPoint());
    QAbstractButton::mouseReleaseEvent(event);  // a release over the shape clicks
    if (event->button() == Qt::LeftButton) m_bPressed = false;
}

void CSkinButton::leaveEvent(QEvent* event) {
    // Leaving while pressed keeps the hover image; the release handler's HoverTest clears it
    // afterwards.
    if (!m_bPressed && m_bHover) {
        m_bHover = false;
        repaint();
    }
    QAbstractButton::leaveEvent(event);
}

void CSkinButton::changeEvent(QEvent* event) {
    // Enabling or disabling switches to or from the disabled image.
    if (event->type() == QEvent::EnabledChange) update();
    QAbstractButton::changeEvent(event);
}

CSkinButton* AddCommandButton(QWidget* parent, int commandId, const QString& text, int normalId,
                              int hoverId, int pressedId, QPoint position) {
    auto* button = new CSkinButton(parent);
    // The disabled image reuses normalId, and pure magenta is the key colour.
    button->CreateSkinButton(text, kSkinButtonVisible | kSkinButtonTabStop, normalId, hoverId,
                             pressedId, normalId, QColor(255, 0, 255), parent, commandId);
    // Moved after CreateSkinButton, which places the button at (0, 0).
    button->move(position);
    button->SetButtonTip(text, true);
    return button;
}
