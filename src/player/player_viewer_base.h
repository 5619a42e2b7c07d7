#pragma once

#include <QString>
#include <QWidget>

#include "skin/bk_dialog_st.h"

#include <atomic>
#include <vector>

#include "player/player_host_links.h"

class CPlayerControlBase;

// One entry of a host's right-click menu; id 0 is a separator.
struct PlayerMenuItem {
    int id = 0;
    QString text;
    bool enabled = true;
    bool checkable = false;
    bool checked = false;
};

// What both player hosts share: the skinned child window that holds a player control, its
// start-up, resizing, mouse handling and right-click menu, and the common player operations.
// GetPlayState, GetStatusText and GetErrorCount may be called from any thread.
class CPlayerViewerBase : public CBkDialogST {
    Q_OBJECT

public:
    ~CPlayerViewerBase() override;

    // Common player operations.
    void Open(const QString& url, bool isLocal);
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    virtual int GetPlayState() const = 0;
    virtual QString GetStatusText() const = 0;
    virtual int GetErrorCount() = 0;
    virtual bool GetMute() const = 0;
    virtual void SetMute(bool on) = 0;
    virtual void SetVolume(int level) = 0;
    // What the stream says is on now (a radio's song); empty when it says nothing.
    QString GetStreamTitle() const;
    // The engine of the host's control; null before the control exists.
    CMediaEngine* Engine() const;

    QString GetURL() const { return m_strURL; }
    bool IsInitialized() const { return m_bInitialized; }

    // Hides the control's picture while a widget of the window covers it.
    void SetPictureCovered(bool covered);

    // The right-click menu as it would open now, and the action of one of its items.
    std::vector<PlayerMenuItem> ContextMenuItems() const;
    void ActOnMenuItem(int id);

protected:
    CPlayerViewerBase(int templateId, QWidget* parent, const PlayerHostLinks& links);

    // Runs the start-up; the derived constructor calls it once its control exists. The
    // control covers the window and reaches `barBelow` pixels below its bottom edge (room
    // for a control bar of its own that the window hides).
    void Initialize(CPlayerControlBase* control, int barBelow = 0);
    virtual bool StartControl() = 0;  // false: the control could not be set up
    virtual void LoadURL(const QString& url) = 0;

    // Places the control over the client area, unless it is in full screen.
    void PlaceControl();
    void GoFullScreen();

    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

    QString m_strURL;
    QWidget* m_pParent = nullptr;
    std::atomic<bool> m_bInitialized{false};

private:
    PlayerHostLinks m_links;
    CPlayerControlBase* m_pControl = nullptr;
    int m_nBarBelow = 0;
};
