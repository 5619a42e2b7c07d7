#pragma once

#include <QAccessible>
#include <QColor>
#include <QCursor>
#include <QFont>
#include <QLabel>
#include <QString>
#include <QTimer>

#include <vector>

class CLauncher;

// The code a link label in notify mode sends with its control id when it is clicked.
inline constexpr int kLabelNotifyCode = 0x8200;
// The face and size a label takes when it is attached.
inline constexpr char kLabelAttachFace[] = "Lucida Sans";
inline constexpr int kLabelAttachPoints = 8;
inline constexpr int kLabelBlinkMs = 500;
inline constexpr int kLabelHoverMs = 50;
inline constexpr int kLabelMaxGradientBands = 100;
// A scrolling line moves one pixel this often, with this gap before it comes round again.
inline constexpr int kLabelScrollMs = 40;
inline constexpr int kLabelScrollGap = 48;

// A self-drawn text label for skinned windows: its own font, colours and background (solid,
// gradient or transparent over the parent's picture), blinking, a hover colour, a clickable
// link mode, 3D and rotated text. Configure it with the chain of Use... setters; each redraws
// the label (and the parent under it) and returns the label.
class CTextLabel : public QLabel {
    Q_OBJECT

public:
    // How the text is laid out in the label (the static control's alignment style).
    enum class TextStyle { Left, Centre, Right, LeftNoWrap };

    // What the label's font is made from.
    struct FontDescription {
        QString face;
        int height = 0;  // negative: character height in pixels; positive: cell height
        int width = 0;
        int weight = 400;
        bool italic = false;
        bool underline = false;
        int escapement = 0;  // tenths of a degree
        int orientation = 0;
        int charSet = 0;
    };

    // One vertical band of a gradient background.
    struct GradientBand {
        QRect rect;
        QColor colour;
    };

    explicit CTextLabel(QWidget* parent = nullptr);
    explicit CTextLabel(const QString& text, QWidget* parent = nullptr);

    // Takes the label's present font as the description, switches to "Lucida Sans" 8 points
    // and rescales the label's size from its present font's units to the 6 x 13 reference
    // font (a font measuring 6 x 13 leaves the size unchanged). Call once, after placing it.
    void Attach();

    CTextLabel& UseBackground(const QColor& colour, const QColor& endColour = QColor(0, 0, 0),
                              bool gradient = false);
    CTextLabel& UseTextColour(const QColor& colour);
    CTextLabel& UseText(const QString& text);
    CTextLabel& UseBold(bool bold);
    CTextLabel& UseFace(const QString& face, int charSet = 0);
    CTextLabel& UseUnderline(bool underline);
    CTextLabel& UseItalic(bool italic);
    CTextLabel& UsePointSize(int points);
    CTextLabel& UseHoverColour(bool on, const QColor& colour = QColor(0, 0, 255));
    CTextLabel& UseSunkenEdge(bool on);
    CTextLabel& UseBorder(bool on);
    CTextLabel& UseTransparency(bool on);
    CTextLabel& BlinkText(bool on);
    CTextLabel& UseLinkMode(bool link, bool notify = false);
    CTextLabel& UseLinkCursor(const QCursor& cursor);
    CTextLabel& UseRaisedText(bool on, bool rightDown = false);
    CTextLabel& UseRotation(int degrees, bool on);
    // A line wider than the label scrolls through it, as skinned players' song titles do;
    // one that fits stands still.
    CTextLabel& UseScrolling(bool on);

    // The static control's layout style and its centre-image flag.
    void SetTextStyle(TextStyle style);
    void SetCentreImage(bool on);
    int ControlId() const { return m_nControlId; }
    void SetControlId(int id) { m_nControlId = id; }
    // Who opens the label's text when it is clicked in link mode (the desktop when none).
    void SetLauncher(CLauncher* launcher) { m_pLauncher = launcher; }
    // What screen readers take the label for (static text unless told; a clickable label is a
    // link): the status line is a status bar, whose changes they read out.
    void SetAccessibleRole(QAccessible::Role role) { m_accessibleRole = role; }
    QAccessible::Role AccessibleRole() const { return m_accessibleRole; }

    const FontDescription& Description() const { return m_desc; }
    const QFont& LabelFont() const { return m_font; }
    QColor TextColour() const { return m_crText; }
    bool IsTransparent() const { return m_bTransparent; }
    bool IsBlinking() const { return m_blinkTimer.isActive(); }
    bool IsFlashOff() const { return m_bFlashOff; }
    bool HasNotifyStyle() const { return m_bNotifyStyle; }
    bool IsHovered() const { return m_bHovered; }
    bool IsScrolling() const { return m_scrollTimer.isActive(); }
    // How far the scrolling line has moved, in pixels.
    int ScrollOffset() const { return m_nScrollOffset; }

    // The bands of a left-to-right gradient over area: at most 100, one per pixel when the
    // area is narrower; each channel steps from start towards end in 1/256 units.
    static std::vector<GradientBand> GradientBands(const QRect& area, const QColor& start,
                                                   const QColor& end);
    // Multiply, then divide rounding to the nearest integer (halves away from zero); -1 when
    // the divisor is 0.
    static int MulDiv(int number, int numerator, int denominator);
    // A size laid out in a font of average width avgWidth and height charHeight, in units of
    // the 6 x 13 reference font.
    static QSize ScaleToReferenceFont(const QSize& size, int avgWidth, int charHeight);
    // The average character width as the attachment measures it.
    static int AverageCharWidth(const QFontMetrics& metrics);

Q_SIGNALS:
    // A click on a label in notify mode: its control id and kLabelNotifyCode.
    void Notify(int controlId, int code);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    friend class CTextLabelAccessible;  // its press action follows the link

    // A click on a link: notify the parent, or open the text's address.
    void Follow();
    void PaintFocusRing(QPainter& painter, const QRect& area);
    void Init();
    void MakeFont();
    void Redraw();
    void UpdateFrame();
    void OnHover();
    void PaintContent(QPainter& painter, const QRect& area);
    // Draws the line at the scroll's place, and again after the gap as it comes round.
    void PaintScrolled(QPainter& painter, const QRect& area, const QString& line);
    int TextFlags() const;
    // Starts or stops scrolling for the present text and width.
    void UpdateScrolling();
    int LineWidth() const;

    QColor m_crText;
    QColor m_crSaved;
    QColor m_cr3D{255, 255, 255};
    QColor m_crBackground;  // invalid until UseBackground
    QColor m_crGradientEnd{0, 0, 0};
    QColor m_crDefault;  // the button-face colour
    bool m_bGradient = false;
    FontDescription m_desc;
    QFont m_font;
    bool m_bTransparent = false;
    bool m_bLink = true;
    bool m_bNotify = false;
    bool m_bNotifyStyle = false;
    bool m_bFlashOff = false;
    QTimer m_blinkTimer;
    bool m_b3D = false;
    bool m_b3DRightDown = false;
    bool m_bRotation = false;
    bool m_bHoverColour = false;
    QColor m_crHover{0, 0, 255};
    bool m_bTracking = false;
    bool m_bHovered = false;
    QTimer m_hoverTimer;
    bool m_bSunken = false;
    bool m_bBorder = false;
    QAccessible::Role m_accessibleRole = QAccessible::StaticText;
    TextStyle m_textStyle = TextStyle::Left;
    bool m_bCentreImage = false;
    int m_nControlId = 0;
    bool m_bPressedInside = false;
    CLauncher* m_pLauncher = nullptr;
    bool m_bScroll = false;
    int m_nScrollOffset = 0;
    QTimer m_scrollTimer;
};
