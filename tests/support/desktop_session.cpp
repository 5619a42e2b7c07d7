/*
 * Builds a private X desktop in a fixed order and drives programs on it through command-line
 * tools. Start prepares the session folder, with its program folder and an xdg-open script, then
 * starts Xvfb, then the session bus, then openbox. Every process started afterwards, whether the
 * program, xdotool, xprop, xwininfo or import, gets Environment(), which points at that display
 * and bus. Long-lived processes are kept in m_processes and the program in m_program, and the
 * destructor ends them all. The tools run synchronously and their text output is parsed; the free
 * functions at the end compare screenshots pixel by pixel.
 */
#include "support/desktop_session.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <unistd.h>

#include <cstdlib>

namespace {

constexpr int kStartTimeoutMs = 30000;  // a loaded machine starts the window manager slowly
constexpr int kToolTimeoutMs = 15000;
constexpr int kMainWindowTimeoutMs = 30000;
// The pause between two checks in PollUntil.
constexpr int kPollMs = 50;

// Polls `done` until it holds or the time is up.
template <typename Predicate>
bool PollUntil(Predicate done, int timeoutMs) {
    // The condition is checked before the deadline, so it runs at least once even with a timeout
    // of 0, and a condition already true returns without sleeping.
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(kPollMs);
    }
    return true;
}

// A polite SIGTERM first; a process still running after 3 seconds is killed.
void End(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

}  // namespace

// link fails when the two paths lie on different file systems or when `to` already exists;
// QFile::copy, the fallback, also refuses to overwrite an existing `to`.
bool LinkOrCopy(const QString& from, const QString& to) {
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    return QFile::copy(from, to);
}

CDesktopSession::CDesktopSession() = default;

// The program ends first, then the desktop's processes in reverse launch order, so openbox goes
// before Xvfb. m_bus, a member, is destroyed only after this body has run.
CDesktopSession::~CDesktopSession() {
    if (m_program) End(*m_program);
    for (auto it = m_processes.rbegin(); it != m_processes.rend(); ++it) End(**it);
}

// A process that fails to start is dropped and nullptr returned. Standard error goes to the test's
// own, while standard output stays readable, which StartServer relies on.
QProcess* CDesktopSession::Launch(const QString& program, const QStringList& arguments) {
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(Environment());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(program, arguments);
    if (!process->waitForStarted(kStartTimeoutMs)) return nullptr;
    m_processes.push_back(std::move(process));
    return m_processes.back().get();
}

bool CDesktopSession::StartServer() {
    // -displayfd 1: the server picks a free display and writes its number (no race with other
    // tests for one).
    QProcess* server =
        Launch("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    // The first output Xvfb writes is the display number, for example "99\n", which gives display
    // 99.
    if (server == nullptr || !server->waitForReadyRead(kStartTimeoutMs)) return false;
    bool ok = false;
    const int display = server->readLine().trimmed().toInt(&ok);
    if (!ok) return false;
    // It serves once a client can open it (its socket alone is not enough).
    m_display = display;
    bool opened = false;
    PollUntil(
        [&] {
            // xprop on the root window succeeds only once a client can connect. The poll also
            // stops if Xvfb has died, and then opened stays false.
            RunTool("xprop", {"-root", "-len", "0"}, &opened);
            return opened || server->state() != QProcess::Running;
        },
        kStartTimeoutMs);
    return opened;
}

// Openbox, started again when it gives up or hangs before taking the screen (on a loaded
// machine it now and then fails to open a display that has just come up).
bool CDesktopSession::StartWindowManager() {
    // Each attempt gets a third of the start timeout, so 10 seconds with 30000 ms.
    constexpr int kAttempts = 3;
    QString outcome;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        QProcess* openbox = Launch("openbox", {"--sm-disable"});
        if (openbox == nullptr) {
            m_error = "the window manager could not be started (is openbox installed?)";
            return false;
        }
        // It has taken the screen once it names itself on the root window.
        const bool managed = PollUntil(
            [&] {
                // An openbox that ended stops the wait early instead of using up the attempt's
                // time.
                return openbox->state() != QProcess::Running ||
                       RunTool("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"})
                           .contains("window id");
            },
            kStartTimeoutMs / kAttempts);
        if (managed && openbox->state() == QProcess::Running) return true;
        // Only the last attempt's state ends up in the error message.
        outcome = openbox->state() == QProcess::Running
                      ? QStringLiteral("still starting")
                      : QStringLiteral("ended with %1").arg(openbox->exitCode());
        // The failed openbox stays in m_processes; End returns at once for it in the destructor,
        // since it is no longer running.
        End(*openbox);
    }
    m_error = QStringLiteral("the window manager did not take display :%1 (openbox %2)")
                  .arg(m_display)
                  .arg(outcome);
    return false;
}

bool CDesktopSession::Start(WindowManager manager) {
    if (!m_dir.isValid() || !QDir(m_dir.path()).mkpath("program") || !MakeOpener()) {
        m_error = "cannot prepare the session's folder";
        return false;
    }
    // The X server comes before the bus so that m_bus.Start gets a DISPLAY; the window manager
    // comes last because it needs the display.
    if (!StartServer()) {
        m_error = "no X server could be started (is Xvfb installed?)";
        return false;
    }
    // The services the bus starts (the accessibility bus) see this desktop's display.
    if (!m_bus.Start(Environment())) {
        m_error = "no session bus could be started (is dbus-daemon installed?)";
        return false;
    }
    return manager == WindowManager::None || StartWindowManager();
}

// The desktop's opener, as the program calls it: it only notes the address.
bool CDesktopSession::MakeOpener() {
    const QDir dir(m_dir.path());
    if (!dir.mkpath("bin")) return false;
    // The script appends its first argument to opened.txt; without the owner-execute permission
    // set below, it could not be run as a program.
    QFile opener(dir.filePath("bin/xdg-open"));
    if (!opener.open(QIODevice::WriteOnly)) return false;
    opener.write("#!/bin/sh\necho \"$1\" >> \"" + QFile::encodeName(dir.filePath("opened.txt")) +
                 "\"\n");
    opener.close();
    return opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                 QFileDevice::ExeOwner);
}

QProcessEnvironment CDesktopSession::Environment() const {
    // Built on the test's own environment; the session's bin folder is prepended to PATH so that
    // its xdg-open comes before any other.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", QStringLiteral(":%1").arg(m_display));
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("PATH",
                       QDir(m_dir.path()).filePath("bin") + ":" + environment.value("PATH"));
    // While the bus is starting, IsRunning is still false, so the environment handed to
    // m_bus.Start carries no bus address.
    if (m_bus.IsRunning()) environment.insert("DBUS_SESSION_BUS_ADDRESS", m_bus.Address());
    environment.insert("ZENTAVO_VENDOR_URL", "http://127.0.0.1:9");
    return environment;
}

QString CDesktopSession::ProgramFolder() const {
    return QDir(m_dir.path()).filePath("program");
}

bool CDesktopSession::InstallProgram(const QString& builtProgram, const QString& catalogue) {
    const QDir folder(ProgramFolder());
    // The catalogue is copied, not linked: a hard link would be the same file, and the program's
    // writes would reach the source catalogue.
    return LinkOrCopy(builtProgram, folder.filePath("zentavo")) &&
           QFile::copy(catalogue, folder.filePath("zentavo.dat"));
}

bool CDesktopSession::StartProgram(const QList<QPair<QString, QString>>& extra,
                                   const QStringList& arguments) {
    QProcessEnvironment environment = Environment();
    // Inserted after Environment(), so a name in `extra` replaces the session's value for it.
    for (const auto& [name, value] : extra) environment.insert(name, value);
    m_program = std::make_unique<QProcess>();
    m_program->setProcessEnvironment(environment);
    // Standard output and error are merged so that ProgramOutput collects both from one channel.
    m_program->setProcessChannelMode(QProcess::MergedChannels);
    m_program->start(QDir(ProgramFolder()).filePath("zentavo"), arguments);
    if (!m_program->waitForStarted(kStartTimeoutMs)) {
        m_error = QStringLiteral("the program did not start: ") + m_program->errorString();
        return false;
    }
    // The start-up is over when the splash has gone: one window of that title is left.
    const bool up = PollUntil(
        [&] {
            const QList<qulonglong> windows = Windows("^Zentavo$");
            // The title pattern is anchored; a window of that title narrower than 400 pixels is
            // not taken for the main window, and neither is the case of two such windows.
            if (windows.size() != 1 || Geometry(windows.front()).width() < 400) return false;
            m_mainWindow = windows.front();
            return true;
        },
        kMainWindowTimeoutMs);
    // The error carries what the program had written, to show why no window came.
    if (!up) m_error = QStringLiteral("no main window: ") + ProgramOutput();
    return up;
}

bool CDesktopSession::EndProgram(int timeoutMs) {
    if (!m_program) return false;
    // Collects the output written so far before the program is asked to end.
    ProgramOutput();
    m_program->terminate();
    return WaitForExit(timeoutMs);
}

bool CDesktopSession::WaitForExit(int timeoutMs) {
    return m_program &&
           (m_program->state() == QProcess::NotRunning || m_program->waitForFinished(timeoutMs));
}

int CDesktopSession::ExitCode() const {
    // -1 also covers no program, a program still running, and a crash.
    if (!m_program || m_program->state() != QProcess::NotRunning) return -1;
    return m_program->exitStatus() == QProcess::NormalExit ? m_program->exitCode() : -1;
}

QString CDesktopSession::ProgramOutput() {
    if (!m_program) return m_programOutput;
    // Without an event loop the pipe is read only when asked to wait for it.
    if (m_program->state() == QProcess::Running) m_program->waitForReadyRead(200);
    // Appends to what earlier calls read, so the text only grows and nothing read before is lost.
    m_programOutput += QString::fromLocal8Bit(m_program->readAll());
    return m_programOutput;
}

QStringList CDesktopSession::OpenedAddresses() const {
    QFile file(QDir(m_dir.path()).filePath("opened.txt"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromLocal8Bit(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

QString CDesktopSession::RunTool(const QString& tool, const QStringList& arguments, bool* ok) {
    QProcess process;
    process.setProcessEnvironment(Environment());
    process.start(tool, arguments);
    // ok is false on a timeout, a crash or a nonzero exit code; the output read so far is returned
    // in every case.
    const bool finished = process.waitForFinished(kToolTimeoutMs);
    if (ok != nullptr)
        *ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QList<qulonglong> CDesktopSession::Windows(const QString& title) {
    QList<qulonglong> ids;
    const QString out = RunTool("xdotool", {"search", "--onlyvisible", "--name", title});
    // xdotool prints one decimal window id per line.
    for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) ids << line.toULongLong();
    return ids;
}

qulonglong CDesktopSession::WaitForWindow(const QString& title, int timeoutMs) {
    qulonglong found = 0;
    PollUntil(
        [&] {
            const QList<qulonglong> windows = Windows(title);
            // The first match counts; found stays 0 when the time runs out.
            found = windows.isEmpty() ? 0 : windows.front();
            return found != 0;
        },
        timeoutMs);
    return found;
}

bool CDesktopSession::Do(const QStringList& arguments) {
    bool ok = false;
    RunTool("xdotool", arguments, &ok);
    // Every action costs at least 150 ms, keys and clicks included.
    QThread::msleep(150);  // let the program and the window manager take it in
    return ok;
}

bool CDesktopSession::Activate(qulonglong window) {
    return PollUntil(
        [&] {
            // windowactivate --sync waits until the window is active; a failed try is repeated
            // until 5 seconds have passed.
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
    // The pointer moves relative to the window, then presses button 1 `clicks` times, 80 ms apart.
    return Do({"mousemove", "--window", QString::number(window), QString::number(point.x()),
               QString::number(point.y()), "click", "--repeat", QString::number(clicks), "--delay",
               "80", "1"});
}

QString CDesktopSession::Property(qulonglong window, const QString& name) {
    const QString out = RunTool("xprop", {"-id", QString::number(window), name}).trimmed();
    // For example, "_NET_WM_NAME(UTF8_STRING) = \"Zentavo\"" gives "\"Zentavo\"", with the quotes
    // kept.
    const qsizetype equals = out.indexOf(QLatin1Char('='));
    if (equals >= 0) return out.mid(equals + 1).trimmed();
    const qsizetype colon = out.indexOf(QStringLiteral("):"));  // WM_TRANSIENT_FOR(WINDOW): ...
    // Output with neither form, such as xprop saying the property is not found, gives an empty
    // string.
    return colon >= 0 ? out.mid(colon + 2).trimmed() : QString();
}

QRect CDesktopSession::Geometry(qulonglong window) {
    const QString out = RunTool("xwininfo", {"-id", QString::number(window)});
    auto field = [&](const char* name) {
        const QRegularExpression line(QString::fromLatin1(name) + QStringLiteral(":\\s*(-?\\d+)"));
        // For example, "Width: 1280" gives 1280; a field missing from the output gives 0, because
        // an empty capture converts to 0.
        return line.match(out).captured(1).toInt();
    };
    return {field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
            field("Height")};
}

QList<qulonglong> CDesktopSession::Stacking() {
    QList<qulonglong> ids;
    const QString list = RunTool("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
    const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
    // Every hexadecimal number in the output is taken as a window id, in the order printed.
    for (const QRegularExpressionMatch& match : hex.globalMatch(list))
        ids << match.captured(0).toULongLong(nullptr, 16);
    return ids;
}

namespace {

QImage Photograph(const QProcessEnvironment& environment, const QStringList& arguments) {
    QProcess import;
    import.setProcessEnvironment(environment);
    import.start("import", QStringList{"-silent"} + arguments + QStringList{"png:-"});
    if (!import.waitForFinished(kToolTimeoutMs) || import.exitCode() != 0) return {};
    return QImage::fromData(import.readAllStandardOutput(), "PNG");
}

}  // namespace

QImage CDesktopSession::Shot(qulonglong window) {
    return Photograph(Environment(), {"-window", QString::number(window)});
}

QImage CDesktopSession::Screenshot(const QRect& area) {
    // The crop geometry is WxH+X+Y, so QRect(10, 20, 300, 200) gives "300x200+10+20".
    return Photograph(Environment(), {"-window", "root", "-crop",
                                      QStringLiteral("%1x%2+%3+%4")
                                          .arg(area.width())
                                          .arg(area.height())
                                          .arg(area.x())
                                          .arg(area.y())});
}

double ShareOfColour(const QImage& image, QRgb colour, int tolerance) {
    if (image.isNull()) return 0;
    // Converted to RGB32 so that each scan line can be read as QRgb values; alpha plays no part in
    // the comparison.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    qint64 near = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb pixel = line[x];
            // Each channel is compared separately: with tolerance 8 and white, the pixel (250,
            // 252, 255) counts and (246, 255, 255) does not.
            if (std::abs(qRed(pixel) - qRed(colour)) <= tolerance &&
                std::abs(qGreen(pixel) - qGreen(colour)) <= tolerance &&
                std::abs(qBlue(pixel) - qBlue(colour)) <= tolerance)
                ++near;
        }
    }
    // A non-null image has at least one pixel, so the division never divides by zero.
    return double(near) / (qint64(rgb.width()) * rgb.height());
}

int ColourCount(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        // Exact values, with no tolerance, so anti-aliased edges add many colours; a null image
        // gives 0.
        for (int x = 0; x < rgb.width(); ++x) colours.insert(line[x]);
    }
    return int(colours.size());
}

qint64 ChangedPixels(const QImage& before, const QImage& after) {
    if (before.size() != after.size()) return -1;
    // Both images are converted to one format, so they are compared by colour even when stored
    // differently; two null images give 0.
    const QImage a = before.convertToFormat(QImage::Format_RGB32);
    const QImage b = after.convertToFormat(QImage::Format_RGB32);
    qint64 changed = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* lineA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* lineB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) changed += lineA[x] != lineB[x];
    }
    return changed;
}
