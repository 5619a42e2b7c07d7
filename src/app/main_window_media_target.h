#pragma once

#include "desktop/media_control_target.h"

class CMainDlg;

// The main window as the desktop's media controls see it: its transport bar, its player
// screen's state, its Open URL / Open paths, and the window itself.
class CMainWindowMediaTarget final : public CMediaControlTarget {
public:
    explicit CMainWindowMediaTarget(CMainDlg& window) : m_window(window) {}

    MediaStatus Status() const override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    void OpenUri(const QString& uri) override;
    void SetVolume(int percent) override;
    void Raise() override;
    void Quit() override;

private:
    CMainDlg& m_window;
};
