/*
 * Sets up a throwaway X desktop for tests: Start runs Xvfb on a display it picks itself and then
 * openbox on it, and StartProgram runs the built program from a prepared folder on that display.
 * That order matters, because every child process and tool call gets m_display as DISPLAY, and it
 * is only set by Start. Windows are then found, driven and inspected through xdotool, xprop,
 * xwininfo and ImageMagick's import. A fake xdg-open records the addresses the program opens.
 */
#include "desktop_session.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <unistd.h>

namespace {

constexpr int kToolTimeoutMs = 10000;
constexpr int kPollMs = 50;

// Polls `done` until it holds or the time is up.
template <typename Predicate>
bool PollUntil(Predicate done, int timeoutMs) {
    // The predicate is checked before the deadline, so a condition that already holds succeeds
    // even with a zero timeout.
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(kPollMs);
    }
    return true;
}

// The program beside its own catalogue: a hard link when the folders share a file system.
bool PlaceProgram(const QString& from, const QString& to) {
    // Linking fails across file systems, and then a full copy is made instead.
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    return QFile::copy(from, to);
}

}  // namespace

CDesktopSession::CDesktopSession() = default;

CDesktopSession::~CDesktopSession() {
    // The program is stopped first, then the window manager, then the X server, so clients never
    // outlive their display; children that were never created or have already ended are skipped.
    for (auto* process : {m_program.get(), m_windowManager.get(), m_server.get()}) {
        if (process == nullptr || process->state() == QProcess::NotRunning) continue;
        process->kill();
        process->waitForFinished(5000);
    }
}

bool CDesktopSession::Start() {
    m_server = std::make_unique<QProcess>();
    // -displayfd 1: the server picks a free display and writes its number to our pipe.
    m_server->start(QStringLiteral("Xvfb"),
                    {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    QByteArray number;
    const bool started = PollUntil(
        [&] {
            // Each round waits up to kPollMs for output and then sleeps kPollMs more in PollUntil,
            // so each round can take about 100 ms.
            m_server->waitForReadyRead(kPollMs);
            number += m_server->readAllStandardOutput();
            // A server that exits also ends the wait; its output is then empty and Start fails
            // below.
            return number.contains('\n') || m_server->state() == QProcess::NotRunning;
        },
        kToolTimeoutMs);
    if (!started || number.trimmed().isEmpty()) {
        m_error = QStringLiteral("Xvfb did not start: ") + m_server->errorString();
        return false;
    }
    // For example, output "99\n" gives ":99".
    m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());

    m_windowManager = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", m_display);
    m_windowManager->setProcessEnvironment(environment);
    m_windowManager->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_windowManager->start(QStringLiteral("openbox"), {});
    const bool managed = PollUntil(
        [&] {
            // The root property only names a window once a window manager has announced itself, so
            // this waits for openbox to be running, not merely launched.
            return RunTool("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id");
        },
        kToolTimeoutMs);
    if (!managed) m_error = QStringLiteral("openbox did not start");
    return managed;
}

bool CDesktopSession::PrepareProgramFolder(const QString& catalogue) {
    const QDir dir(m_dir.path());
    if (!dir.mkpath("program") || !dir.mkpath("bin")) return false;
    if (!PlaceProgram(QStringLiteral(ZENTAVO_PROGRAM), dir.filePath("program/zentavo")) ||
        !QFile::copy(catalogue, dir.filePath("program/zentavo.dat")))
        return false;
    // The desktop's opener, as the program calls it: it only notes the address.
    QFile opener(dir.filePath("bin/xdg-open"));
    if (!opener.open(QIODevice::WriteOnly)) return false;
    // The script appends its first argument to opened.txt, one address per line, which
    // OpenedAddresses reads back.
    opener.write("#!/bin/sh\necho \"$1\" >> \"" + QFile::encodeName(dir.filePath("opened.txt")) +
                 "\"\n");
    opener.close();
    return opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                 QFileDevice::ExeOwner);
}

bool CDesktopSession::StartProgram(const QString& catalogue,
                                   const QList<QPair<QString, QString>>& extra) {
    if (!PrepareProgramFolder(catalogue)) {
        m_error = QStringLiteral("cannot prepare the program's folder");
        return false;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", m_display);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    // The folder holding the fake xdg-open is put first on PATH, so it is found before any
    // xdg-open installed on the system.
    environment.insert("PATH", m_dir.filePath("bin") + ":" + environment.value("PATH"));
    // No session bus, and a vendor site on 127.0.0.1 that refuses connections.
    environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + m_dir.filePath("no-bus"));
    environment.insert("ZENTAVO_VENDOR_URL", "http://127.0.0.1:9");
    // The extra variables are inserted last, so they override the defaults set above.
    for (const auto& [name, value] : extra) environment.insert(name, value);
    m_program = std::make_unique<QProcess>();
    m_program->setProcessEnvironment(environment);
    m_program->setProcessChannelMode(QProcess::MergedChannels);
    m_program->start(m_dir.filePath("program/zentavo"), {});
    if (!m_program->waitForStarted(kToolTimeoutMs)) {
        m_error = QStringLiteral("the program did not start: ") + m_program->errorString();
        return false;
    }
    // The start-up is over when the splash has gone: one window of that title is left.
    const bool up = PollUntil(
        [&] {
            const QList<qulonglong> windows = Windows("^Zentavo$");
            // The window must be wider than 400 pixels; a failed xwininfo gives width 0 and simply
            // keeps the poll going.
            if (windows.size() != 1 || Geometry(windows.front()).width() < 400) return false;
            m_mainWindow = windows.front();
            return true;
        },
        20000);
    // ProgramOutput adds the program's merged output to the message, so the failure can be
    // diagnosed.
    if (!up) m_error = QStringLiteral("no main window: ") + ProgramOutput();
    return up;
}

// ok may be null. Standard output is returned even when the tool failed or timed out; standard
// error is not read.
QString CDesktopSession::RunTool(const QString& tool, const QStringList& arguments, bool* ok) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", m_display);
    process.setProcessEnvironment(environment);
    process.start(tool, arguments);
    const bool finished = process.waitForFinished(kToolTimeoutMs);
    if (ok != nullptr)
        *ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QList<qulonglong> CDesktopSession::Windows(const QString& title) {
    QList<qulonglong> ids;
    const QString out = RunTool("xdotool", {"search", "--onlyvisible", "--name", title});
    // Each line is read as a decimal id, and a line that is not a number gives 0.
    for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) ids << line.toULongLong();
    return ids;
}

qulonglong CDesktopSession::WaitForWindow(const QString& title, int timeoutMs) {
    qulonglong found = 0;
    PollUntil(
        [&] {
            const QList<qulonglong> windows = Windows(title);
            // Only the first match is used, and 0 means none was found within the time.
            found = windows.isEmpty() ? 0 : windows.front();
            return found != 0;
        },
        timeoutMs);
    return found;
}

bool CDesktopSession::Do(const QStringList& arguments) {
    bool ok = false;
    RunTool("xdotool", arguments, &ok);
    // The pause comes after every command, even one that failed.
    QThread::msleep(150);  // let the program and the window manager take it in
    return ok;
}

bool CDesktopSession::Activate(qulonglong window) {
    return PollUntil(
        [&] {
            // The activation is retried until xdotool exits with status 0, for at most 5 seconds.
            return Do({"windowactivate", "--sync", QString::number(window)});
        },
        5000);
}

bool CDesktopSession::Keys(const QStringList& keys) {
    for (const QString& key : keys)
        if (!Do({"key", "--delay", "60", key})) return false;
    return true;
}

bool CDesktopSession::ClickAt(qulonglong window, QPoint point, int clicks) {
    // The point is relative to the window; mouse button 1 is clicked the given number of times, 80
    // ms apart.
    return Do({"mousemove", "--window", QString::number(window), QString::number(point.x()),
               QString::number(point.y()), "click", "--repeat", QString::number(clicks), "--delay",
               "80", "1"});
}

QString CDesktopSession::Property(qulonglong window, const QString& name) {
    const QString out = RunTool("xprop", {"-id", QString::number(window), name}).trimmed();
    const qsizetype equals = out.indexOf(QLatin1Char('='));
    // For output of the form "NAME(TYPE) = value", this takes what follows the "=".
    if (equals >= 0) return out.mid(equals + 1).trimmed();
    const qsizetype colon = out.indexOf(QStringLiteral("):"));  // WM_TRANSIENT_FOR(WINDOW): ...
    // For output of the form "NAME(TYPE): value", this takes what follows; output of any other
    // shape gives an empty string.
    return colon >= 0 ? out.mid(colon + 2).trimmed() : QString();
}

QRect CDesktopSession::Geometry(qulonglong window) {
    const QString out = RunTool("xwininfo", {"-id", QString::number(window)});
    auto field = [&](const char* name) {
        // Negative numbers are accepted for windows partly off screen; a field that is missing
        // gives 0.
        const QRegularExpression line(QString::fromLatin1(name) + QStringLiteral(":\\s*(-?\\d+)"));
        return line.match(out).captured(1).toInt();
    };
    return {field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
            field("Height")};
}

QList<qulonglong> CDesktopSession::Stacking() {
    QList<qulonglong> ids;
    const QString list = RunTool("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
    const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
    // The ids keep the order in which xprop lists them and are parsed as hexadecimal.
    for (const QRegularExpressionMatch& match : hex.globalMatch(list))
        ids << match.captured(0).toULongLong(nullptr, 16);
    return ids;
}

QImage CDesktopSession::Shot(qulonglong window) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", m_display);
    process.setProcessEnvironment(environment);
    process.start("import", {"-window", QString::number(window), "png:-"});
    // A capture that times out gives a null image, and so does output that is not a PNG.
    if (!process.waitForFinished(kToolTimeoutMs)) return {};
    return QImage::fromData(process.readAllStandardOutput(), "PNG");
}

bool CDesktopSession::WaitForExit(int timeoutMs) {
    // This is false when no program has been started.
    return m_program && m_program->waitForFinished(timeoutMs);
}

int CDesktopSession::ExitCode() const {
    // -1 covers three cases: no program, a program still running, and a program that did not exit
    // normally.
    if (!m_program || m_program->state() != QProcess::NotRunning) return -1;
    return m_program->exitStatus() == QProcess::NormalExit ? m_program->exitCode() : -1;
}

QString CDesktopSession::ProgramOutput() {
    if (!m_program) return m_programOutput;
    // Without an event loop the pipe is read only when asked to wait for it.
    if (m_program->state() == QProcess::Running) m_program->waitForReadyRead(200);
    m_programOutput += QString::fromLocal8Bit(m_program->readAll());
    return m_programOutput;
}

QStringList CDesktopSession::OpenedAddresses() const {
    QFile file(QDir(m_dir.path()).filePath("opened.txt"));
    // When nothing has been opened, the file does not exist and the list is empty.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromLocal8Bit(file.readAll()).split('\n', Qt::SkipEmptyParts);
}
