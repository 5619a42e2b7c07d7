/*
 * Implements a QLabel with its own painting: a flat or banded gradient background, and blinking,
 * raised, rotated or horizontally scrolling text, plus hover underline and colour and link
 * behaviour. Font settings live in the m_desc description, and every font setter rebuilds m_font
 * from it through MakeFont and then calls Redraw, which also repaints the parent under the label
 * so a transparent label leaves no trace. Three timers drive it: scrolling advances
 * m_nScrollOffset, blinking toggles m_bFlashOff, and a single-shot hover timer fires OnHover once
 * the pointer rests. Links follow on a click inside or on Return, Enter or Space.
 */
#include "skin/text_label.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QUrl>

#include <cstdint>

#include "platform/launcher.h"

namespace {
constexpr char kReferenceLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kReferenceWidth = 6;
constexpr int kReferenceHeight = 13;
constexpr int kDefaultCharSet = 1;
}  // namespace

CTextLabel::CTextLabel(QWidget* parent) : QLabel(parent) {
    Init();
}

CTextLabel::CTextLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    Init();
}

void CTextLabel::Init() {
    connect(&m_scrollTimer, &QTimer::timeout, this, [this] {
        // The offset wraps at line width plus gap; PaintScrolled draws a second copy that far to
        // the right, so at the wrap it stands where the first began and the loop shows no jump.
        m_nScrollOffset = (m_nScrollOffset + 1) % (LineWidth() + kLabelScrollGap);
        Redraw();
    });
    m_crText = palette().color(QPalette::WindowText);
    m_crSaved = m_crText;
    m_crDefault = palette().color(QPalette::Button);
    const QFont current = font();
    m_desc.face = current.family();
    // The height is kept negative as a pixel size; MakeFont uses its magnitude.
    m_desc.height = -QFontInfo(current).pixelSize();
    m_desc.weight = current.weight();
    m_desc.italic = current.italic();
    m_desc.underline = current.underline();
    MakeFont();
    m_blinkTimer.setInterval(kLabelBlinkMs);
    connect(&m_blinkTimer, &QTimer::timeout, this, [this] {
        m_bFlashOff = !m_bFlashOff;
        Redraw();
    });
    m_hoverTimer.setSingleShot(true);
    m_hoverTimer.setInterval(kLabelHoverMs);
    connect(&m_hoverTimer, &QTimer::timeout, this, &CTextLabel::OnHover);
    setMouseTracking(true);
}

int CTextLabel::MulDiv(int number, int numerator, int denominator) {
    // Rounds half away from zero in 64 bits and returns -1 for a zero denominator: MulDiv(100, 6,
    // 7) = (600 + 3) / 7 = 86, and MulDiv(-5, 1, 2) = -3.
    if (denominator == 0) return -1;
    const std::int64_t product = static_cast<std::int64_t>(number) * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    const std::int64_t a = product < 0 ? -product : product;
    const std::int64_t b = denominator < 0 ? -static_cast<std::int64_t>(denominator) : denominator;
    const std::int64_t rounded = (a + b / 2) / b;
    return static_cast<int>(negative ? -rounded : rounded);
}

int CTextLabel::AverageCharWidth(const QFontMetrics& metrics) {
    const int letters = metrics.horizontalAdvance(QString::fromLatin1(kReferenceLetters));
    // The rounded average over the 52 letters: a 364-pixel string gives (14 + 1) / 2 = 7.
    return (letters / 26 + 1) / 2;
}

QSize CTextLabel::ScaleToReferenceFont(const QSize& size, int avgWidth, int charHeight) {
    // Scales to a 6 by 13 reference character: 120 by 26 with average width 7 and height 16
    // becomes 103 by 21. A zero width or height yields -1 through MulDiv.
    return QSize(MulDiv(size.width(), kReferenceWidth, avgWidth),
                 MulDiv(size.height(), kReferenceHeight, charHeight));
}

void CTextLabel::Attach() {
    // The control's current font is read into the description first, then replaced by the attach
    // face and point size.
    const QFont reported = font();
    m_desc.face = reported.family();
    m_desc.height = -QFontInfo(reported).pixelSize();
    m_desc.weight = reported.weight();
    m_desc.italic = reported.italic();
    m_desc.underline = reported.underline();
    MakeFont();
    UseFace(QString::fromLatin1(kLabelAttachFace), 0);
    UsePointSize(kLabelAttachPoints);
    // The size is rescaled with the font the control itself reports, not the label's own.
    const QFontMetrics metrics(reported);
    const QSize scaled = ScaleToReferenceFont(size(), AverageCharWidth(metrics), metrics.height());
    resize(scaled);
}

void CTextLabel::MakeFont() {
    QFont made(m_desc.face);
    // A height of 0 leaves the font's default size; the sign is dropped.
    if (m_desc.height != 0) made.setPixelSize(m_desc.height < 0 ? -m_desc.height : m_desc.height);
    // Weights are clamped to 100..900, the span QFont weights cover.
    made.setWeight(static_cast<QFont::Weight>(std::clamp(m_desc.weight, 100, 900)));
    made.setItalic(m_desc.italic);
    made.setUnderline(m_desc.underline);
    m_font = made;
}

void CTextLabel::Redraw() {
    update();
    if (QWidget* parent = parentWidget()) parent->update(geometry());
}

void CTextLabel::UpdateFrame() {
    if (m_bSunken) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(1);
    } else if (m_bBorder) {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
    } else {
        setFrameStyle(QFrame::NoFrame);
    }
}

CTextLabel& CTextLabel::UseBackground(const QColor& colour, const QColor& endColour,
                                      bool gradient) {
    m_crBackground = colour;
    m_crGradientEnd = endColour;
    m_bGradient = gradient;
    Redraw();
    return *this;
}

CTextLabel& CTextLabel::UseTextColour(const QColor& colour) {
    m_crText = colour;
    Redraw();
    return *this;
}

CTextLabel& CTextLabel::UseText(const QString& text) {
    setText(text);
    // The scroll goes on where it was: a line that changes every second (a recording's time)
    // still reads to its end.
    UpdateScrolling();
    Redraw();
    return *this;
}

CTextLabel& CTextLabel::UseScrolling(bool on) {
    m_bScroll = on;
    UpdateScrolling();
    Redraw();
    return *this;
}

int CTextLabel::LineWidth() const {
    return QFontMetrics(m_font).horizontalAdvance(text());
}

void CTextLabel::UpdateScrolling() {
    // Scrolling needs the option on, no rotation and a line wider than the contents; a running
    // timer is left alone so the offset persists, and stopping resets it.
    const bool overflows = m_bScroll && !m_bRotation && LineWidth() > contentsRect().width();
    if (overflows && !m_scrollTimer.isActive()) {
        m_scrollTimer.start(kLabelScrollMs);
    } else if (!overflows) {
        m_scrollTimer.stop();
        m_nScrollOffset = 0;
    }
}

void CTextLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    UpdateScrolling();
}

CTextLabel& CTextLabel::UseBold(bool bold) {
    m_desc.weight = bold ? 700 : 400;
    MakeFont();
    Redraw();
    return *this;
}

CTextLabel& CTextLabel::UseFace(const QString& face, int charSet) {
    // The face name is cut to 32 characters.
    m_desc.face = face.left(32);
    m_desc.charSet = charSet;
    MakeFont();
    Redraw();
    return *this;
}

CTextLabel& CTextLabel::UseUnderline(bool underline) {
    m_desc.underline = underline;
    MakeFont();
    Redraw();
    return *this;
}

CTextLabel& CTextLabel::UseItalic(bool italic) {
    m_desc.italic = italic;
    MakeFont();
    Redraw();
    return *this;
}

CTextLabel& CTextLabel::UsePointSize(int points) {
    // Points to pixels at 96 per inch, truncated: 9 points give 90 * 96 / 720 = 12 pixels.
    const int pixels = points * 10 * 96 / 720;
    m_desc.height = -pixels;
    m_desc.charSet = kDefaultCharSet;
    MakeFont();
    // What the font turned out to be is read back into the description.
    m_desc.height = -QFontInfo(m_font).pixelSize();
    m_desc.width = QFontMetrics(m_font).averageCharWidth();
    Redraw();
    return *this;
}

CTextLabel& CTextLabel::UseHoverColour(bool on, const QColor& colour) {
    m_bHoverColour = on;
    m_crHover = colour;
    Redraw();
    return *this;
}

CTextLabel& CTextLabel::UseSunkenEdge(bool on) {
    m_bSunken = on;
    UpdateFrame();
    Redraw();
    return *this;
}

CTextLabel& CTextLabel::UseBorder(bool on) {
    m_bBorder = on;
    UpdateFrame();
    Redraw();
    return *this;
}

CTextLabel& CTextLabel::UseTransparency(bool on) {
    m_bTransparent = on;
    // A transparent label drops WA_OpaquePaintEvent so Qt paints the parent beneath before
    // paintEvent draws text and frame.
    setAttribute(Qt::WA_OpaquePaintEvent, !on);
    Redraw();
    return *this;
}

CTextLabel& CTextLabel::BlinkText(bool on) {
    // Every call restarts with the text shown.
    m_blinkTimer.stop();
    m_bFlashOff = false;
    if (on) m_blinkTimer.start();
    Redraw();
    return *this;
}

CTextLabel& CTextLabel::UseLinkMode(bool link, bool notify) {
    m_bLink = link;
    m_bNotify = notify;
    // Link and notify modes share the focus, click and key handling and the focus ring.
    m_bNotifyStyle = link || notify;
    // A link is reached with Tab and followed with Enter or Space, as a click follows it.
    setFocusPolicy(m_bNotifyStyle ? Qt::TabFocus : Qt::NoFocus);
    Redraw();
    return *this;
}

CTextLabel& CTextLabel::UseLinkCursor(const QCursor& cursor) {
    setCursor(cursor);
    Redraw();
    return *this;
}

CTextLabel& CTextLabel::UseRaisedText(bool on, bool rightDown) {
    m_b3D = on;
    m_b3DRightDown = rightDown;
    Redraw();
    return *this;
}

CTextLabel& CTextLabel::UseRotation(int degrees, bool on) {
    // Both are kept in tenths of a degree; PaintContent rotates by the escapement.
    m_desc.escapement = degrees * 10;
    m_desc.orientation = degrees * 10;
    m_bRotation = on;
    MakeFont();
    Redraw();
    return *this;
}

void CTextLabel::SetTextStyle(TextStyle style) {
    m_textStyle = style;
    Redraw();
}

void CTextLabel::SetCentreImage(bool on) {
    m_bCentreImage = on;
    Redraw();
}

std::vector<CTextLabel::GradientBand> CTextLabel::GradientBands(const QRect& area,
                                                                const QColor& start,
                                                                const QColor& end) {
    std::vector<GradientBand> bands;
    const int width = area.width();
    if (width <= 0 || area.height() <= 0) return bands;
    // At most one band per pixel. Colour steps use 1/256 units: red from 0 to 255 over 4 bands
    // steps 16320, so the last band's red is 191, one step short of the end.
    const int count = std::min(kLabelMaxGradientBands, width);
    auto step = [count](int from, int to) { return ((to - from) * 256) / count; };
    const int stepRed = step(start.red(), end.red());
    const int stepGreen = step(start.green(), end.green());
    const int stepBlue = step(start.blue(), end.blue());
    auto channel = [](int from, int stepValue, int i) {
        return std::clamp((from * 256 + stepValue * i) / 256, 0, 255);
    };
    bands.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Edges are integer shares of the width and the last band ends at the far edge, so the
        // bands tile the area: four bands over 10 pixels start at 0, 2, 5 and 7.
        const int x0 = area.left() + i * width / count;
        const int x1 = i == count - 1 ? area.left() + width : area.left() + (i + 1) * width / count;
        bands.push_back(
            {QRect(x0, area.top(), x1 - x0, area.height()),
             QColor(channel(start.red(), stepRed, i), channel(start.green(), stepGreen, i),
                    channel(start.blue(), stepBlue, i))});
    }
    return bands;
}

int CTextLabel::TextFlags() const {
    if (m_bCentreImage) {
        // A centred image gets one centred line unless the raw text holds a CRLF break; then it
        // wraps from the top.
        if (!text().contains(QStringLiteral("\r\n"))) return Qt::AlignCenter | Qt::TextSingleLine;
        return Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    }
    switch (m_textStyle) {
        case TextStyle::Centre:
            return Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
        case TextStyle::Right:
            return Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap;
        case TextStyle::LeftNoWrap:
            return Qt::AlignLeft | Qt::AlignTop;
        case TextStyle::Left:
            break;
    }
    return Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
}

void CTextLabel::paintEvent(QPaintEvent*) {
    const QRect area = contentsRect();
    // Transparent labels paint straight onto the widget with no background.
    if (m_bTransparent) {
        QPainter painter(this);
        PaintContent(painter, area);
        drawFrame(&painter);
        PaintFocusRing(painter, area);
        return;
    }
    // Opaque: composed off screen (at the screen's device pixel ratio, so the words stay
    // sharp), then copied in one transfer.
    const qreal ratio = devicePixelRatioF();
    QPixmap buffer(size() * ratio);
    buffer.setDevicePixelRatio(ratio);
    const QRect whole(QPoint(0, 0), size());
    {
        QPainter painter(&buffer);
        if (m_bGradient) {
            // Filling with the end colour first gives the frame, outside the contents rect the
            // bands cover, that colour; an unset start colour means black.
            painter.fillRect(whole, m_crGradientEnd);
            for (const GradientBand& band :
                 GradientBands(area, m_crBackground.isValid() ? m_crBackground : QColor(0, 0, 0),
                               m_crGradientEnd))
                painter.fillRect(band.rect, band.colour);
        } else {
            // An unset background falls back to the button colour read in Init.
            painter.fillRect(whole, m_crBackground.isValid() ? m_crBackground : m_crDefault);
        }
        PaintContent(painter, area);
        drawFrame(&painter);
        PaintFocusRing(painter, area);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, buffer);
}

// A dotted ring around the text of a link that has the keyboard focus.
void CTextLabel::PaintFocusRing(QPainter& painter, const QRect& area) {
    if (!hasFocus() || !m_bNotifyStyle) return;
    painter.save();
    painter.setFont(m_font);
    // The ring hugs the laid-out text, widened 2 pixels left and 1 right, and is clipped to the
    // widget so it stays inside.
    const QRect box = painter.boundingRect(area, TextFlags(), text()).adjusted(-2, 0, 1, -1);
    painter.setPen(QPen(m_crText, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box.intersected(rect().adjusted(0, 0, -1, -1)));
    painter.restore();
}

void CTextLabel::PaintContent(QPainter& painter, const QRect& area) {
    const QString content = text();
    if (content.isEmpty()) return;
    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setFont(m_font);
    const QColor off = m_crBackground.isValid() ? m_crBackground : QColor(0, 0, 0);
    // In the blink's off phase the text is drawn in the background colour, black when unset, which
    // hides it.
    painter.setPen(m_bFlashOff ? off : m_crText);
    QString shown = content;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (m_bRotation) {
        const QFontMetrics metrics(m_font);
        painter.translate(area.center() + QPoint(1, 1) - QPoint(area.width() % 2 == 0 ? 1 : 0, 0));
        painter.rotate(-m_desc.escapement / 10.0);
        // For positive degrees the text turns counter-clockwise, as QPainter rotates clockwise;
        // the line is centred horizontally on a baseline through the contents' middle.
        painter.drawText(QPointF(-metrics.horizontalAdvance(shown) / 2.0, 0), shown);
    } else if (m_scrollTimer.isActive()) {
        PaintScrolled(painter, area, shown);
    } else {
        const int flags = TextFlags();
        painter.drawText(area, flags, shown);
        // The raised copy is drawn over the first, shifted one pixel down-right or up-left.
        if (m_b3D) {
            painter.setPen(m_cr3D);
            const QPoint shift = m_b3DRightDown ? QPoint(1, 1) : QPoint(-1, -1);
            painter.drawText(area.translated(shift), flags, shown);
        }
    }
    painter.restore();
}

void CTextLabel::PaintScrolled(QPainter& painter, const QRect& area, const QString& line) {
    const int width = LineWidth();
    // Copies are clipped to the contents so the scrolled line never covers the frame.
    painter.setClipRect(area);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    for (const int x :
         {area.left() - m_nScrollOffset, area.left() - m_nScrollOffset + width + kLabelScrollGap})
        painter.drawText(QRect(x, area.top(), width, area.height()), flags, line);
}

void CTextLabel::mouseMoveEvent(QMouseEvent* event) {
    // The first move starts the hover timer; later moves restart it until OnHover fires, so
    // hovering needs the pointer to rest.
    if (!m_bTracking) {
        m_bTracking = true;
        m_hoverTimer.start();
    } else if (!m_bHovered) {
        m_hoverTimer.start();  // the pointer must rest for the hover time
    }
    QLabel::mouseMoveEvent(event);
}

void CTextLabel::OnHover() {
    if (m_bHovered) return;
    m_bHovered = true;
    // m_bHovered is set even without a hover colour, so later moves stop restarting the timer.
    if (!m_bHoverColour) return;
    m_desc.underline = true;
    MakeFont();
    m_crSaved = m_crText;
    m_crText = m_crHover;
    Redraw();
}

void CTextLabel::leaveEvent(QEvent* event) {
    m_hoverTimer.stop();
    m_bTracking = false;
    const bool wasHovered = m_bHovered;
    m_bHovered = false;
    // Only undoes what OnHover changed, restoring the colour saved there.
    if (m_bHoverColour && wasHovered) {
        m_desc.underline = false;
        MakeFont();
        m_crText = m_crSaved;
        Redraw();
    }
    QLabel::leaveEvent(event);
}

void CTextLabel::mousePressEvent(QMouseEvent* event) {
    if (!m_bNotifyStyle || event->button() != Qt::LeftButton) {
        event->ignore();  // the parent gets the click
        return;
    }
    m_bPressedInside = true;
    event->accept();
}

void CTextLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_bNotifyStyle || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    // A click needs the press and the release inside the label; releasing outside cancels it.
    const bool clicked = m_bPressedInside && rect().contains(event->position().toPoint());
    m_bPressedInside = false;
    if (clicked) Follow();
}

void CTextLabel::keyPressEvent(QKeyEvent* event) {
    const bool press = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                       event->key() == Qt::Key_Space;
    // Only Return, Enter or Space with no modifier but the keypad flag act; other keys go to
    // QLabel.
    if (!m_bNotifyStyle || !press || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QLabel::keyPressEvent(event);
        return;
    }
    event->accept();
    // Auto-repeats are accepted but ignored, so holding the key follows once.
    if (!event->isAutoRepeat()) Follow();
}

void CTextLabel::focusInEvent(QFocusEvent* event) {
    QLabel::focusInEvent(event);
    update();
}

void CTextLabel::focusOutEvent(QFocusEvent* event) {
    QLabel::focusOutEvent(event);
    update();
}

void CTextLabel::Follow() {
    // Notify mode hands the click to listeners with the control id and opens nothing.
    if (m_bNotify) {
        Q_EMIT Notify(m_nControlId, kLabelNotifyCode);
        return;
    }
    // The trimmed text is read as a URL the way a typed address would be; an invalid result does
    // nothing.
    const QUrl target = QUrl::fromUserInput(text().trimmed());
    if (!target.isValid()) return;
    // A launcher set on the label is used first; otherwise a local CDesktopLauncher opens the URL.
    if (m_pLauncher != nullptr) {
        m_pLauncher->Open(target);
    } else {
        CDesktopLauncher desktop;
        desktop.Open(target);
    }
}
