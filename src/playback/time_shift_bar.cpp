/*
 * Lays out the time-shift strip by hand: the slider on the left, a time label that widens as its
 * text needs, and a fixed Live button at the right. Refresh is the entry point: it stores the
 * time-shift, hides the bar when the span is not available, and otherwise sets the slider and the
 * text. Slider steps, a released drag and Live act through that stored pointer and refresh the bar
 * at once.
 */
#include "playback/time_shift_bar.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <algorithm>
#include <cmath>

#include "playback/playback_texts.h"
#include "player/time_shift.h"

namespace {

// Narrow: at the window's first size the slider has little more than 50 pixels. The time
// takes what its text needs, at least this.
constexpr int kBehindWidth = 44;
constexpr int kLiveWidth = 36;
constexpr int kGap = 3;

// "05:07", or "1:05:07" with the hours.
QString ClockText(double seconds, bool withHours) {
    // Negative seconds clamp to zero and the rest rounds to whole seconds. For example, 3907.4
    // gives 3907: minutes (3907/60)%60 = 5, seconds 7 and hours 3907/3600 = 1, so "1:05:07".
    const qint64 whole = std::llround(std::max(0.0, seconds));
    const QString minutes = QStringLiteral("%1:%2")
                                .arg((whole / 60) % 60, 2, 10, QLatin1Char('0'))
                                .arg(whole % 60, 2, 10, QLatin1Char('0'));
    return withHours ? QString::number(whole / 3600) + ':' + minutes : minutes;
}

bool HasHours(double seconds) {
    return std::llround(std::max(0.0, seconds)) >= 3600;
}

}  // namespace

CTimeShiftBar::CTimeShiftBar(QWidget* parent)
    : QWidget(parent),
      m_nTimeWidth(kBehindWidth),
      m_pSlider(new QSlider(Qt::Horizontal, this)),
      m_pBehind(new QLabel(this)),
      m_pLive(new QPushButton(QString::fromLatin1(kTimeShiftLiveButton), this)) {
    m_pSlider->setFocusPolicy(Qt::StrongFocus);
    m_pSlider->setSingleStep(kTimeShiftStepSeconds);
    m_pSlider->setPageStep(kTimeShiftPageSeconds);
    m_pSlider->setAccessibleName(QString::fromLatin1(kTimeShiftSliderName));
    m_pBehind->setAlignment(Qt::AlignCenter);
    m_pLive->setAccessibleName(QString::fromLatin1(kTimeShiftLiveName));
    m_pLive->setFocusPolicy(Qt::StrongFocus);
    // Names the parts for the live-stream meaning, because m_bProgramme starts false and
    // ShowProgramme renames only when the mode changes.
    NameParts();
    connect(m_pSlider, &QSlider::actionTriggered, this, &CTimeShiftBar::OnSliderAction);
    connect(m_pSlider, &QSlider::sliderReleased, this, &CTimeShiftBar::OnSliderReleased);
    connect(m_pLive, &QPushButton::clicked, this, &CTimeShiftBar::GoLive);
    hide();
}

QString CTimeShiftBar::BehindText(double seconds) {
    // QChar 0x2212 is the typographic minus sign, so 135 seconds reads "−02:15".
    return QChar(0x2212) + ClockText(seconds, HasHours(seconds));
}

QString CTimeShiftBar::ProgrammeText(double position, double length) {
    // Only the length decides whether hours show, so both sides share one format: 725 of 5400
    // seconds gives "0:12:05 / 1:30:00".
    const bool hours = HasHours(length);
    return ClockText(position, hours) + QStringLiteral(" / ") + ClockText(length, hours);
}

void CTimeShiftBar::Refresh(CTimeShift* timeShift, bool programme) {
    m_pTimeShift = timeShift;
    const TimeShiftSpan span = timeShift != nullptr ? timeShift->Span() : TimeShiftSpan{};
    setVisible(span.available);
    if (!span.available) return;
    ShowProgramme(programme);
    // The handle is left alone while the user holds it, so a refresh does not pull a drag back.
    // The blocker stops the range and value changes from emitting slider signals.
    if (!m_pSlider->isSliderDown()) {
        const QSignalBlocker quiet(m_pSlider);
        // Slider values are seconds from the span's start: a start of 100, an end of 400 and a
        // position of 250 give a range of 0 to 300 with the handle at 150.
        m_pSlider->setRange(0, int(std::lround(span.end - span.start)));
        m_pSlider->setValue(int(std::lround(span.position - span.start)));
    }
    if (span.recording) {
        ShowTime(ProgrammeText(span.position - span.start, span.end - span.start));
        m_pLive->setEnabled(programme);
        return;
    }
    // Less than half a second behind rounds to zero and reads as at live. Outside a programme,
    // Live is then disabled.
    const bool behind = std::lround(span.behindLive) > 0;
    ShowTime(behind ? BehindText(span.behindLive) : QString::fromLatin1(kTimeShiftAtLive));
    // Over a programme whose archive sends a stream without an end, Live is still the station's.
    m_pLive->setEnabled(behind || programme);
}

void CTimeShiftBar::ShowProgramme(bool programme) {
    if (programme == m_bProgramme) return;
    m_bProgramme = programme;
    NameParts();
}

// What the slider, the time and Live stand for: the live stream's time-shift or a programme.
void CTimeShiftBar::NameParts() {
    m_pSlider->setToolTip(
        QString::fromLatin1(m_bProgramme ? kProgrammeSliderTip : kTimeShiftSliderTip));
    // Read by its text, which a name would hide from screen readers; described by what it is.
    m_pBehind->setAccessibleDescription(
        QString::fromLatin1(m_bProgramme ? kProgrammeTimeName : kTimeShiftBehindName));
    m_pLive->setToolTip(QString::fromLatin1(m_bProgramme ? kProgrammeLiveTip : kTimeShiftLiveTip));
}

// The time gets the room its text needs; the slider gives it up.
void CTimeShiftBar::ShowTime(const QString& text) {
    m_pBehind->setText(text);
    // The width is the text's advance plus six pixels, never less than kBehindWidth. The layout is
    // redone only when that width changes.
    const int width = std::max(kBehindWidth, m_pBehind->fontMetrics().horizontalAdvance(text) + 6);
    if (width == m_nTimeWidth) return;
    m_nTimeWidth = width;
    LayOut();
}

void CTimeShiftBar::OnSliderAction(int action) {
    if (m_pTimeShift == nullptr) return;
    int seconds = 0;
    switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            seconds = kTimeShiftStepSeconds;
            break;
        case QAbstractSlider::SliderSingleStepSub:
            seconds = -kTimeShiftStepSeconds;
            break;
        case QAbstractSlider::SliderPageStepAdd:
            seconds = kTimeShiftPageSeconds;
            break;
        case QAbstractSlider::SliderPageStepSub:
            seconds = -kTimeShiftPageSeconds;
            break;
        default:
            return;  // a drag moves playback when it ends
    }
    m_pTimeShift->SeekBy(seconds);
    Refresh(m_pTimeShift, m_bProgramme);
}

void CTimeShiftBar::OnSliderReleased() {
    if (m_pTimeShift == nullptr) return;
    // The slider position is an offset from the span's start, so the start is added back to get
    // the seek target.
    m_pTimeShift->SeekTo(m_pTimeShift->Span().start + m_pSlider->sliderPosition());
    Refresh(m_pTimeShift, m_bProgramme);
}

void CTimeShiftBar::GoLive() {
    // Over a programme, Live is not handled here; the bar asks its owner for the station live.
    if (m_bProgramme) {
        Q_EMIT LiveStationAsked();
        return;
    }
    if (m_pTimeShift == nullptr) return;
    m_pTimeShift->GoLive();
    Refresh(m_pTimeShift);
}

void CTimeShiftBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOut();
}

void CTimeShiftBar::LayOut() {
    // The slider gets what is left after the time, Live and two gaps, and never goes below zero. A
    // bar 200 pixels wide with a 44-pixel time gives 200 − 44 − 36 − 6 = 114.
    const int sliderWidth = std::max(0, width() - m_nTimeWidth - kLiveWidth - 2 * kGap);
    m_pSlider->setGeometry(0, 0, sliderWidth, height());
    m_pBehind->setGeometry(sliderWidth + kGap, 0, m_nTimeWidth, height());
    m_pLive->setGeometry(width() - kLiveWidth, 0, kLiveWidth, height());
}
