/*
 * Builds a throwaway X desktop in a fixed order: Start launches Xvfb and waits for its socket,
 * then a dbus-daemon, then openbox, and polls until the window manager has claimed the screen.
 * Every long-lived process goes through Launch, which gives it Environment() and keeps it in
 * m_processes so the destructor can end it. Environment() reads m_display and m_busAddress, and
 * Start fills those in step by step, so each later process inherits what the earlier ones
 * provided. The xdotool and import helpers run as short-lived processes under that same
 * environment. ShareOfColour measures how much of a screenshot is close to a given colour.
 */
#include "desktop_session.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <cstdlib>

namespace {

constexpr int kStartTimeoutMs = 30000;  // a loaded machine starts the window manager slowly
constexpr int kToolTimeoutMs = 15000;

// Waits until the X server of `display` accepts clients, or its process has ended.
bool WaitForServer(QProcess& server, int display) {
    // A dead server ends the wait at once instead of running out the full 30 s.
    const QDeadlineTimer deadline(kStartTimeoutMs);
    while (!deadline.hasExpired()) {
        if (server.state() != QProcess::Running) return false;
        if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display))) return true;
        QThread::msleep(50);
    }
    return false;
}

}  // namespace

CDesktopSession::~CDesktopSession() {
    // Stops the newest process first, so openbox goes before the bus and the bus before Xvfb; a
    // process still running after 3 s is killed.
    for (auto it = m_processes.rbegin(); it != m_processes.rend(); ++it) {
        (*it)->terminate();
        if (!(*it)->waitForFinished(3000)) {
            (*it)->kill();
            (*it)->waitForFinished(3000);
        }
    }
}

QProcess* CDesktopSession::Launch(const QString& program, const QStringList& arguments) {
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(Environment());
    // Standard error goes to the test's own output, while standard output stays readable, because
    // Xvfb's display number and the bus address are read from it.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(program, arguments);
    // A process that fails to start is not kept, and callers get nullptr.
    if (!process->waitForStarted(kStartTimeoutMs)) return nullptr;
    m_processes.push_back(std::move(process));
    return m_processes.back().get();
}

bool CDesktopSession::Start(QString* error) {
    // The server picks a free display itself and writes its number (no race with other tests).
    QProcess* server =
        Launch("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    // "-displayfd 1" makes Xvfb write its chosen display number to standard output; "7\n" gives
    // display 7, and then /tmp/.X11-unix/X7 is waited for.
    if (server != nullptr && server->waitForReadyRead(kStartTimeoutMs)) {
        bool ok = false;
        const int display = server->readLine().trimmed().toInt(&ok);
        if (ok && WaitForServer(*server, display)) m_display = display;
    }
    // m_display is still -1 if the server never wrote a number, wrote one that did not parse, or
    // never accepted clients.
    if (m_display < 0) {
        *error = "no X server could be started (is Xvfb installed?)";
        return false;
    }
    // Launched only after m_display is set, so the bus inherits DISPLAY ":n".
    QProcess* bus = Launch("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
    if (bus == nullptr || !bus->waitForReadyRead(kStartTimeoutMs)) {
        *error = "no session bus could be started (is dbus-daemon installed?)";
        return false;
    }
    // The address is stored before openbox is launched, so openbox gets DBUS_SESSION_BUS_ADDRESS.
    m_busAddress = QString::fromUtf8(bus->readLine()).trimmed();
    if (Launch("openbox", {"--sm-disable"}) == nullptr) {
        *error = "the window manager could not be started (is openbox installed?)";
        return false;
    }
    // The window manager has taken the screen once it names itself on the root window.
    const QDeadlineTimer deadline(kStartTimeoutMs);
    while (!deadline.hasExpired()) {
        QProcess probe;
        probe.setProcessEnvironment(Environment());
        probe.start("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"});
        // Each probe may take up to kToolTimeoutMs, so the loop can run past its deadline by that
        // much.
        probe.waitForFinished(kToolTimeoutMs);
        // xprop prints "window id" only once the property is set on the root window.
        if (probe.readAll().contains("window id")) return true;
        QThread::msleep(100);
    }
    *error = "the window manager did not take the screen";
    return false;
}

QProcessEnvironment CDesktopSession::Environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM=xcb makes Qt programs use this X server. The bus address is added only once
    // Start has read it.
    environment.insert("DISPLAY", QStringLiteral(":%1").arg(m_display));
    environment.insert("QT_QPA_PLATFORM", "xcb");
    if (!m_busAddress.isEmpty()) environment.insert("DBUS_SESSION_BUS_ADDRESS", m_busAddress);
    return environment;
}

QString CDesktopSession::Xdotool(const QStringList& arguments) const {
    QProcess tool;
    tool.setProcessEnvironment(Environment());
    tool.start("xdotool", arguments);
    // A timeout or a nonzero exit returns the same empty string as empty output does.
    if (!tool.waitForFinished(kToolTimeoutMs) || tool.exitCode() != 0) return {};
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

QString CDesktopSession::WaitForWindow(const QString& titlePattern, int timeoutMs) const {
    const QDeadlineTimer deadline(timeoutMs);
    // do-while, so a timeoutMs of 0 still searches once. xdotool prints one id per line, and only
    // the first is returned.
    do {
        const QString found = Xdotool({"search", "--onlyvisible", "--name", titlePattern});
        if (!found.isEmpty()) return found.split('\n').constFirst();
        QThread::msleep(100);
    } while (!deadline.hasExpired());
    return {};
}

QRect CDesktopSession::WindowGeometry(const QString& windowId) const {
    const QString shell = Xdotool({"getwindowgeometry", "--shell", windowId});
    // The --shell output looks like "X=20\nY=40\nWIDTH=640\nHEIGHT=480" and yields QRect(20, 40,
    // 640, 480). A key that is missing gives 0.
    auto value = [&shell](const char* name) {
        static const QRegularExpression line("^(\\w+)=(-?\\d+)$",
                                             QRegularExpression::MultilineOption);
        for (auto it = line.globalMatch(shell); it.hasNext();) {
            const auto match = it.next();
            if (match.captured(1) == QLatin1String(name)) return match.captured(2).toInt();
        }
        return 0;
    };
    return {value("X"), value("Y"), value("WIDTH"), value("HEIGHT")};
}

QImage CDesktopSession::Screenshot(const QRect& area) const {
    QProcess import;
    import.setProcessEnvironment(Environment());
    import.start("import", {"-silent", "-window", "root", "-crop",
                            QStringLiteral("%1x%2+%3+%4")
                                .arg(area.width())
                                .arg(area.height())
                                .arg(area.x())
                                .arg(area.y()),
                            "png:-"});
    if (!import.waitForFinished(kToolTimeoutMs) || import.exitCode() != 0) return {};
    return QImage::fromData(import.readAllStandardOutput(), "PNG");
}

double ShareOfColour(const QImage& image, QRgb colour, int tolerance) {
    if (image.isNull()) return 0;
    // After conversion to RGB32, each scanline can be read as an array of QRgb.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    qint64 near = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb pixel = line[x];
            // All three channels must be within tolerance. With colour 0x00C000 and tolerance 40,
            // the pixel (30, 170, 20) counts, but (0, 150, 0) does not, because 192 − 150 = 42.
            if (std::abs(qRed(pixel) - qRed(colour)) <= tolerance &&
                std::abs(qGreen(pixel) - qGreen(colour)) <= tolerance &&
                std::abs(qBlue(pixel) - qBlue(colour)) <= tolerance)
                ++near;
        }
    }
    // The pixel count is multiplied in 64 bits.
    return double(near) / (qint64(rgb.width()) * rgb.height());
}
