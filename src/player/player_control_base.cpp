#include "player/player_control_base.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>

#include "player/media_source.h"
#include "player/player_constants.h"
#include "player/video_surface.h"

#include <algorithm>
#include <cstdint>

namespace {

void PaintBlack(QWidget* widget, const QColor& colour = Qt::black) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

}  // namespace

CPlayerControlBase::CPlayerControlBase(const CMediaEngineOptions& options, QWidget* parent)
    : QWidget(parent), m_engine(std::make_unique<CMediaEngine>(options)) {
    PaintBlack(this);
    if (options.video == EngineVideo::Render && m_engine->IsValid()) {
        m_surface = new CVideoSurface(*m_engine, this);
        m_videoArea = m_surface;
    } else {
        m_videoArea = new QWidget(this);
        PaintBlack(m_videoArea);
    }
    m_videoArea->setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QString::fromLatin1(kPictureName));
    LayOut();
}

CPlayerControlBase::~CPlayerControlBase() {
    // The surface's render context must go before the engine it belongs to.
    delete m_surface;
    m_surface = nullptr;
}

void CPlayerControlBase::PrepareVideo() {
    // A hidden widget gets its resize events only once shown: lay the picture out now, or its
    // frame buffer is made at the size the surface had when it was made (no height at all),
    // which the GL driver refuses and the first picture stays black.
    LayOut();
    if (m_surface != nullptr) m_surface->Prepare();
}

void CPlayerControlBase::SetPictureCovered(bool covered) {
    m_pictureCovered = covered;
    LayOut();
}

void CPlayerControlBase::SetSourceAddress(const QString& url, bool autoStart) {
    {
        std::lock_guard lock(m_sourceMutex);
        m_source = url;
    }
    if (autoStart)
        m_engine->Load(EngineSourceFromUrl(url));
    else
        m_engine->Stop();
}

QString CPlayerControlBase::SourceAddress() const {
    std::lock_guard lock(m_sourceMutex);
    return m_source;
}

void CPlayerControlBase::PlayFromSource() {
    const QString source = EngineSourceFromUrl(SourceAddress());
    if (source.isEmpty()) return;
    switch (m_engine->Status().phase) {
        case EnginePhase::Paused:
            m_engine->Play();
            return;
        case EnginePhase::Opening:
        case EnginePhase::Buffering:
        case EnginePhase::Playing:
            if (m_engine->Source() == source) return;
            break;
        default:
            break;
    }
    m_engine->Load(source);
}

int CPlayerControlBase::FailuresSince(std::uint64_t mark) const {
    const std::uint64_t failures = m_engine->FailureCount() - mark;
    return static_cast<int>(std::min<std::uint64_t>(failures, INT32_MAX));
}

void CPlayerControlBase::SetBottomBarHeight(int height) {
    m_barHeight = std::max(0, height);
    if (m_bar == nullptr && m_barHeight > 0) {
        m_bar = new QWidget(this);
        PaintBlack(m_bar, QColor(0x30, 0x30, 0x30));
        m_bar->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    LayOut();
}

void CPlayerControlBase::LayOut() {
    const int barHeight = m_fullScreen ? 0 : std::min(m_barHeight, height());
    m_videoArea->setGeometry(0, 0, width(), height() - barHeight);
    m_videoArea->setVisible(m_fullScreen || !m_pictureCovered);
    if (m_bar != nullptr) {
        m_bar->setGeometry(0, height() - barHeight, width(), barHeight);
        m_bar->setVisible(barHeight > 0);
    }
}

void CPlayerControlBase::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOut();
}

void CPlayerControlBase::EnterFullScreen() {
    if (m_fullScreen) return;
    m_homeParent = parentWidget();
    m_homeGeometry = geometry();
    m_fullScreen = true;
    setParent(nullptr, Qt::Window);
    showFullScreen();
    // Above the main window and with the keys, so that Escape leaves full screen rather than
    // reaching the main window, which it would close.
    raise();
    activateWindow();
    setFocus();
    LayOut();
}

void CPlayerControlBase::LeaveFullScreen() {
    if (!m_fullScreen) return;
    m_fullScreen = false;
    setParent(m_homeParent.data(), Qt::Widget);
    // A widget keeps its window state through a change of parent: without this the next
    // showFullScreen() finds it already full screen and shows a plain window.
    setWindowState(windowState() & ~Qt::WindowFullScreen);
    setGeometry(m_homeGeometry);
    show();
    LayOut();
    // The full-screen window the desktop had active is gone: give the keys back to the window
    // the picture is in, or the next F11 reaches nothing.
    window()->activateWindow();
    setFocus(Qt::OtherFocusReason);  // F toggles again from where it was
    Q_EMIT FullScreenLeft();
}

void CPlayerControlBase::keyPressEvent(QKeyEvent* event) {
    const bool toggle = (event->key() == Qt::Key_F11 || event->key() == Qt::Key_F) &&
                        event->modifiers() == Qt::NoModifier;
    if (m_fullScreen && (toggle || event->key() == Qt::Key_Escape)) {
        LeaveFullScreen();
        return;
    }
    if (toggle) {
        Q_EMIT FullScreenAsked();
        return;
    }
    if (m_fullScreen && event->modifiers() == Qt::NoModifier && ShiftTime(event->key())) return;
    QWidget::keyPressEvent(event);
}

bool CPlayerControlBase::ShiftTime(int key) {
    int seconds = 0;
    switch (key) {
        case Qt::Key_Left:
            seconds = -kTimeShiftStepSeconds;
            break;
        case Qt::Key_Right:
            seconds = kTimeShiftStepSeconds;
            break;
        case Qt::Key_PageDown:
            seconds = -kTimeShiftPageSeconds;
            break;
        case Qt::Key_PageUp:
            seconds = kTimeShiftPageSeconds;
            break;
        default:
            return false;
    }
    return m_engine->TimeShift().SeekBy(seconds);
}

void CPlayerControlBase::mouseDoubleClickEvent(QMouseEvent* event) {
    if (m_fullScreen) {
        LeaveFullScreen();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}
