#pragma once

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// A desktop of the test's own, as a user has one: an X server (Xvfb) with a window manager
// (openbox) and a session bus, plus the tools that look at it and act on it as a user does
// (xdotool for the mouse and keys, ImageMagick's import for screenshots). Everything it starts
// ends with it.
class CDesktopSession {
public:
    CDesktopSession() = default;
    ~CDesktopSession();
    CDesktopSession(const CDesktopSession&) = delete;
    CDesktopSession& operator=(const CDesktopSession&) = delete;

    // Starts the three; false (with the reason) when one could not be started.
    bool Start(QString* error);

    // The environment a program on this desktop runs with.
    QProcessEnvironment Environment() const;
    QString BusAddress() const { return m_busAddress; }

    // Runs xdotool with the arguments; its standard output, trimmed (empty on failure).
    QString Xdotool(const QStringList& arguments) const;
    // The id of the first visible window whose title matches the pattern, waiting for it up to
    // timeoutMs; empty when none came.
    QString WaitForWindow(const QString& titlePattern, int timeoutMs) const;
    // The window's client area in screen coordinates.
    QRect WindowGeometry(const QString& windowId) const;
    // A photograph of an area of the screen; null when it could not be taken.
    QImage Screenshot(const QRect& area) const;

private:
    QProcess* Launch(const QString& program, const QStringList& arguments);

    int m_display = -1;
    QString m_busAddress;
    std::vector<std::unique_ptr<QProcess>> m_processes;  // ended in reverse order
};

// The share of the image's pixels within `tolerance` (per channel) of `colour`, from 0 to 1.
double ShareOfColour(const QImage& image, QRgb colour, int tolerance);
