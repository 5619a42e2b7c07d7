#pragma once

#include <functional>
#include <optional>

#include "desktop/media_control_target.h"
#include "platform/user_prompt.h"

class CMainDlg;

// The main window as the desktop's media controls see it: its transport bar, its player
// screen's state, its Open URL / Open paths, and the window itself. `prompt` is the one the
// window was built with: while a command runs, what the window would tell the user is taken
// from it as the command's refusal instead of being shown, and what it would ask ("stop what
// plays?") is taken as confirmed.
class CMainWindowMediaTarget final : public CMediaControlTarget {
public:
    CMainWindowMediaTarget(CMainDlg& window, CDivertablePrompt& prompt)
        : m_window(window), m_prompt(prompt) {}

    MediaStatus Status() const override;
    MediaOutcome Play() override;
    MediaOutcome Pause() override;
    MediaOutcome Stop() override;
    MediaOutcome OpenUri(const QString& uri) override;
    void SetVolume(int percent) override;
    void SeekBy(qint64 offsetUs) override;
    void SeekTo(qint64 positionUs) override;
    void Raise() override;
    // Ends the program: closes any box or dialog open, then the window.
    void Quit() override;

private:
    // Runs the command once the window has started, without showing anything.
    MediaOutcome Carry(const std::function<void()>& command);

    CMainDlg& m_window;
    CDivertablePrompt& m_prompt;
    std::optional<CPromptDiversion> m_quitting;  // from Quit on, nothing more is shown
};
