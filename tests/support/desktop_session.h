#pragma once

#include <QImage>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "support/session_bus.h"

// A desktop of the test's own, as a user has one: an X server (Xvfb, which picks a free
// display itself) with a window manager (openbox) and a session bus, the program started on
// it, and the tools that act on it and look at it as a user does: xdotool for the mouse and
// keys, xprop and xwininfo for what the window manager sees, ImageMagick's import for
// screenshots. Nothing is shared with the X server of other tests, so focus and placement are
// the window manager's alone. Everything it starts ends with it.
class CDesktopSession {
public:
    CDesktopSession();
    ~CDesktopSession();
    CDesktopSession(const CDesktopSession&) = delete;
    CDesktopSession& operator=(const CDesktopSession&) = delete;

    // Without a window manager nothing but the programs decide where their windows go (and
    // nothing moves them back onto the screen).
    enum class WindowManager { Openbox, None };

    // Starts the X server (a screen of 1280 x 1024 pixels), the session bus and the window
    // manager; false (with Error()) when one of them fails.
    bool Start(WindowManager manager = WindowManager::Openbox);
    const QString& Error() const { return m_error; }

    // The environment a program on this desktop runs with: its display, its bus, a vendor
    // site on 127.0.0.1 that refuses connections and a desktop opener that only notes the
    // addresses it is given (see OpenedAddresses).
    QProcessEnvironment Environment() const;
    QString BusAddress() const { return m_bus.Address(); }

    // The folder the program is started from; it is empty until a test puts files there.
    QString ProgramFolder() const;
    // The built program `builtProgram` in the program folder, a copy of `catalogue` beside it.
    bool InstallProgram(const QString& builtProgram, const QString& catalogue);
    // Starts the program folder's zentavo with these variables added to the environment and
    // these arguments; true once its main window is on screen and the splash gone.
    bool StartProgram(const QList<QPair<QString, QString>>& environment = {},
                      const QStringList& arguments = {});
    qulonglong MainWindow() const { return m_mainWindow; }
    // Asks the program to end (as the session does) and waits for it; true when it ended.
    bool EndProgram(int timeoutMs = 10000);
    // True once the program has ended (waiting up to timeoutMs); ExitCode then tells how.
    bool WaitForExit(int timeoutMs = 10000);
    int ExitCode() const;
    // What the program wrote to its standard output and error (the messages it showed, one a
    // line).
    QString ProgramOutput();
    // The addresses the program asked the desktop to open, one a line.
    QStringList OpenedAddresses() const;

    // The id of the first visible window whose title matches the regular expression, waiting
    // up to timeoutMs for it; 0 when none came.
    qulonglong WaitForWindow(const QString& title, int timeoutMs = 10000);
    // Every visible window whose title matches.
    QList<qulonglong> Windows(const QString& title);

    // xdotool with these arguments (key, mousemove, click, type, ...); true when it worked.
    bool Do(const QStringList& arguments);
    // Brings the window to the front with the keyboard focus, retrying while the window
    // manager is busy with a window that just went.
    bool Activate(qulonglong window);
    // Presses keys ("Tab", "Return", "alt+h") one after the other in the focused window.
    bool Keys(const QStringList& keys);
    // Clicks with the left button at a point of the window's client area.
    bool ClickAt(qulonglong window, QPoint point, int clicks = 1);

    // A property of the window as xprop prints it, without the name ("" when not set).
    QString Property(qulonglong window, const QString& name);
    // The client area in root coordinates.
    QRect Geometry(qulonglong window);
    // The window manager's stacking order, bottom first.
    QList<qulonglong> Stacking();
    // A screenshot of the window's client area.
    QImage Shot(qulonglong window);
    // A photograph of an area of the screen; null when it could not be taken.
    QImage Screenshot(const QRect& area);

private:
    // Runs a tool on this desktop; its standard output (ok tells whether it ended well).
    QString RunTool(const QString& tool, const QStringList& arguments, bool* ok = nullptr);
    QProcess* Launch(const QString& program, const QStringList& arguments);
    bool StartServer();
    bool StartWindowManager();
    bool MakeOpener();

    QTemporaryDir m_dir;
    int m_display = -1;
    QString m_error;
    std::vector<std::unique_ptr<QProcess>> m_processes;  // the desktop's, ended in reverse
    CSessionBus m_bus;  // its services end with it, after the desktop
    std::unique_ptr<QProcess> m_program;
    QString m_programOutput;
    qulonglong m_mainWindow = 0;
};

// Puts `from` at `to`: a hard link when the folders share a file system, else a copy.
bool LinkOrCopy(const QString& from, const QString& to);

// The share of the image's pixels within `tolerance` (per channel) of `colour`, from 0 to 1.
double ShareOfColour(const QImage& image, QRgb colour, int tolerance);
// How many different colours the image holds (a plain rectangle has one; drawn text, many).
int ColourCount(const QImage& image);
// How many pixels differ between two images of the same size; -1 when the sizes differ.
qint64 ChangedPixels(const QImage& before, const QImage& after);
