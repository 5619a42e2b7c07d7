#include "playback/time_shift_bar.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <algorithm>
#include <cmath>

#include "playback/playback_texts.h"
#include "player/time_shift.h"

namespace {

// Narrow: at the window's first size the slider has little more than 50 pixels.
constexpr int kBehindWidth = 44;
constexpr int kLiveWidth = 36;
constexpr int kGap = 3;

}  // namespace

CTimeShiftBar::CTimeShiftBar(QWidget* parent)
    : QWidget(parent),
      m_pSlider(new QSlider(Qt::Horizontal, this)),
      m_pBehind(new QLabel(this)),
      m_pLive(new QPushButton(QString::fromLatin1(kTimeShiftLiveButton), this)) {
    m_pSlider->setFocusPolicy(Qt::StrongFocus);
    m_pSlider->setSingleStep(kTimeShiftStepSeconds);
    m_pSlider->setPageStep(kTimeShiftPageSeconds);
    m_pSlider->setAccessibleName(QString::fromLatin1(kTimeShiftSliderName));
    m_pSlider->setToolTip(QString::fromLatin1(kTimeShiftSliderTip));
    m_pBehind->setAlignment(Qt::AlignCenter);
    m_pBehind->setAccessibleName(QString::fromLatin1(kTimeShiftBehindName));
    m_pLive->setAccessibleName(QString::fromLatin1(kTimeShiftLiveName));
    m_pLive->setToolTip(QString::fromLatin1(kTimeShiftLiveTip));
    m_pLive->setFocusPolicy(Qt::StrongFocus);
    connect(m_pSlider, &QSlider::actionTriggered, this, &CTimeShiftBar::OnSliderAction);
    connect(m_pSlider, &QSlider::sliderReleased, this, &CTimeShiftBar::OnSliderReleased);
    connect(m_pLive, &QPushButton::clicked, this, &CTimeShiftBar::GoLive);
    hide();
}

QString CTimeShiftBar::BehindText(double seconds) {
    const qint64 whole = std::llround(std::max(0.0, seconds));
    const qint64 hours = whole / 3600;
    const QString minutes = QStringLiteral("%1:%2")
                                .arg((whole / 60) % 60, 2, 10, QLatin1Char('0'))
                                .arg(whole % 60, 2, 10, QLatin1Char('0'));
    return QChar(0x2212) + (hours > 0 ? QString::number(hours) + ':' + minutes : minutes);
}

void CTimeShiftBar::Refresh(CTimeShift* timeShift) {
    m_pTimeShift = timeShift;
    const TimeShiftSpan span = timeShift != nullptr ? timeShift->Span() : TimeShiftSpan{};
    setVisible(span.available);
    if (!span.available) return;
    if (!m_pSlider->isSliderDown()) {
        const QSignalBlocker quiet(m_pSlider);
        m_pSlider->setRange(0, int(std::lround(span.end - span.start)));
        m_pSlider->setValue(int(std::lround(span.position - span.start)));
    }
    const bool behind = std::lround(span.behindLive) > 0;
    m_pBehind->setText(behind ? BehindText(span.behindLive)
                              : QString::fromLatin1(kTimeShiftAtLive));
    m_pLive->setEnabled(behind);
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
    Refresh(m_pTimeShift);
}

void CTimeShiftBar::OnSliderReleased() {
    if (m_pTimeShift == nullptr) return;
    m_pTimeShift->SeekTo(m_pTimeShift->Span().start + m_pSlider->sliderPosition());
    Refresh(m_pTimeShift);
}

void CTimeShiftBar::GoLive() {
    if (m_pTimeShift == nullptr) return;
    m_pTimeShift->GoLive();
    Refresh(m_pTimeShift);
}

void CTimeShiftBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int sliderWidth = std::max(0, width() - kBehindWidth - kLiveWidth - 2 * kGap);
    m_pSlider->setGeometry(0, 0, sliderWidth, height());
    m_pBehind->setGeometry(sliderWidth + kGap, 0, kBehindWidth, height());
    m_pLive->setGeometry(width() - kLiveWidth, 0, kLiveWidth, height());
}
