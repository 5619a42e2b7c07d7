#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <vector>

// Opens web pages, mail links and files with the program the desktop associates with them.
// An interface, so that tests can stand in for the desktop.
class CLauncher {
public:
    virtual ~CLauncher() = default;

    // Hands the target (a URL, "mailto:" link or local file) to its associated program; false
    // when no program could be started for it.
    virtual bool Open(const QUrl& target) = 0;
};

// The desktop's own association: xdg-open when installed, started detached (Open fails only
// when it cannot be started), otherwise Qt's desktop services (portal or detected browser).
class CDesktopLauncher final : public CLauncher {
public:
    bool Open(const QUrl& target) override;
};

// Test double: records every target and answers with a fixed result.
class CLaunchRecorder final : public CLauncher {
public:
    explicit CLaunchRecorder(bool result = true) : m_result(result) {}

    bool Open(const QUrl& target) override {
        m_targets.push_back(target);
        return m_result;
    }
    void SetResult(bool result) { m_result = result; }
    const std::vector<QUrl>& Targets() const { return m_targets; }

private:
    bool m_result;
    std::vector<QUrl> m_targets;
};

// Runs a program without a window and with no input, waits until it has finished, and returns
// its exit code; nullopt when it could not be started, crashed or ran past the time-out (it is
// then killed).
std::optional<int> RunProgramAndWait(const QString& program, const QStringList& arguments,
                                     int timeoutMs = 60000);
