#pragma once

#include <QImage>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A desktop of its own for one test: a private Xvfb server with the openbox window manager,
// and the real program started on it from a folder that holds a copy of it beside a test
// catalogue. The test drives the windows as a user does (xdotool) and reads what the window
// manager sees (xprop, xwininfo, screenshots). Nothing is shared with the X server of other
// tests, so focus and placement are the window manager's alone.
class CDesktopSession {
public:
    CDesktopSession();
    ~CDesktopSession();
    CDesktopSession(const CDesktopSession&) = delete;
    CDesktopSession& operator=(const CDesktopSession&) = delete;

    // Starts the X server and the window manager; false (with Error()) when either fails.
    bool Start();
    // Starts the program with `catalogue` as the catalogue beside it and these variables
    // added to its environment; true once its main window is on screen and the splash gone.
    bool StartProgram(const QString& catalogue,
                      const QList<QPair<QString, QString>>& environment = {});
    const QString& Error() const { return m_error; }

    // The id of the first visible window whose title matches the regular expression, waiting
    // up to timeoutMs for it; 0 when none came.
    qulonglong WaitForWindow(const QString& title, int timeoutMs = 10000);
    // Every visible window whose title matches.
    QList<qulonglong> Windows(const QString& title);
    qulonglong MainWindow() const { return m_mainWindow; }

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

    // True once the program has ended (waiting up to timeoutMs); ExitCode then tells how.
    bool WaitForExit(int timeoutMs = 10000);
    int ExitCode() const;
    // What the program wrote to its standard error (the messages it showed, one a line).
    QString ProgramOutput();
    // The addresses the program asked the desktop to open, one a line.
    QStringList OpenedAddresses() const;

private:
    QString RunTool(const QString& tool, const QStringList& arguments, bool* ok = nullptr);
    bool PrepareProgramFolder(const QString& catalogue);

    QTemporaryDir m_dir;
    QString m_display;
    QString m_error;
    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_windowManager;
    std::unique_ptr<QProcess> m_program;
    QString m_programOutput;
    qulonglong m_mainWindow = 0;
};
