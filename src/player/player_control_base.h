#pragma once

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <mutex>

#include "player/media_engine.h"

class CVideoSurface;

// What the two player controls share: one media engine, the area its video is drawn in and
// full screen. The control takes no mouse input of its own in a window: clicks go to the
// window that hosts it. It takes the keyboard focus (a click or Tab): F11 or F asks for full
// screen. In full screen, a double click, Escape, F11 or F returns it to that window, and
// Left/Right and Page Down/Page Up move through the time-shift of a live stream.
class CPlayerControlBase : public QWidget {
    Q_OBJECT

public:
    CPlayerControlBase(const CMediaEngineOptions& options, QWidget* parent);
    ~CPlayerControlBase() override;

    CMediaEngine& Engine() { return *m_engine; }
    const CMediaEngine& Engine() const { return *m_engine; }
    bool IsEngineReady() const { return m_engine->IsValid(); }
    // The engine's failures since `mark` (an earlier FailureCount()), capped to int.
    int FailuresSince(std::uint64_t mark) const;

    void EnterFullScreen();
    void LeaveFullScreen();
    bool IsFullScreen() const { return m_fullScreen; }

    // The widget frames are drawn in (absent without video).
    CVideoSurface* Surface() const { return m_surface; }
    // Readies the picture before the first source: see CVideoSurface::Prepare.
    void PrepareVideo();
    // Hides the picture while a widget of the host covers it (the picture is a native window,
    // drawn above its sibling widgets); in full screen it shows all the same.
    void SetPictureCovered(bool covered);

Q_SIGNALS:
    // Back in the hosting window after full screen: the host places the control again.
    void FullScreenLeft();
    // F11 or F in the window: the host decides whether full screen makes sense now.
    void FullScreenAsked();

protected:
    // The address the control plays: kept (readable from any thread) and, when `autoStart`
    // is on, opened at once; otherwise whatever plays stops.
    void SetSourceAddress(const QString& url, bool autoStart);
    QString SourceAddress() const;
    // Plays the kept address: a paused engine goes on, an engine already opening or playing
    // that address is left alone, anything else opens it. Nothing happens without an address.
    void PlayFromSource();
    // Height kept free at the bottom for a control bar of the control's own.
    void SetBottomBarHeight(int height);

    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void LayOut();
    // Moves through the time-shift by the key's step; false when the key has none or there
    // is nothing kept to move in.
    bool ShiftTime(int key);

    std::unique_ptr<CMediaEngine> m_engine;
    mutable std::mutex m_sourceMutex;
    QString m_source;
    QWidget* m_videoArea = nullptr;  // the surface or a black stand-in
    CVideoSurface* m_surface = nullptr;
    QWidget* m_bar = nullptr;
    int m_barHeight = 0;
    bool m_fullScreen = false;
    bool m_pictureCovered = false;
    QPointer<QWidget> m_homeParent;
    QRect m_homeGeometry;
};
