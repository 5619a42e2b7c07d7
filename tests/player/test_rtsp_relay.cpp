/*
 * Runs an RTSP relay and an ffmpeg publisher as child processes. Start picks two free local ports,
 * starts the relay on them and waits until both ports accept connections. It then has ffmpeg push
 * the file in a loop to the source port, and waits until ffprobe can read the stream from the
 * client port. The destructor stops the publisher before the relay.
 */
#include "test_rtsp_relay.h"

#include <QStandardPaths>
#include <QTcpSocket>
#include <QTest>

#include "test_http_server.h"

namespace {

constexpr int kStartMs = 15000;

bool Listening(quint16 port) {
    QTcpSocket probe;
    probe.connectToHost(QStringLiteral("127.0.0.1"), port);
    // Each try waits 200 ms; QTest::qWaitFor repeats the probe until kStartMs runs out.
    return probe.waitForConnected(200);
}

void Finish(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    // The process is asked to end first and is killed if it has not ended within 3 s.
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

}  // namespace

bool CTestRtspRelay::IsAvailable() {
    return !QStandardPaths::findExecutable(QString::fromLatin1(kRelayProgram)).isEmpty();
}

CTestRtspRelay::~CTestRtspRelay() {
    Finish(m_publisher);
    Finish(m_relay);
}

QString CTestRtspRelay::Url() const {
    return QStringLiteral("rtsp://127.0.0.1:%1/live").arg(m_clientPort);
}

bool CTestRtspRelay::Start(const QString& mediaPath) {
    return StartRelay() && StartPublisher(mediaPath);
}

bool CTestRtspRelay::StartRelay() {
    m_clientPort = UnusedPort();
    m_sourcePort = UnusedPort();
    m_relay.setProcessChannelMode(QProcess::MergedChannels);
    m_relay.start(QString::fromLatin1(kRelayProgram),
                  {"-c", QString::number(m_clientPort), "-s", QString::number(m_sourcePort),
                   "--client_listen_address", "127.0.0.1", "--source_listen_address", "127.0.0.1"});
    if (!m_relay.waitForStarted() ||
        !QTest::qWaitFor([&] { return Listening(m_sourcePort) && Listening(m_clientPort); },
                         kStartMs)) {
        // The relay's merged output so far becomes the error text.
        m_error = "the relay did not start: " + QString::fromLocal8Bit(m_relay.readAll());
        return false;
    }
    return true;
}

bool CTestRtspRelay::StartPublisher(const QString& mediaPath) {
    m_publisher.setProcessChannelMode(QProcess::MergedChannels);
    // -re sends at playing speed, and -stream_loop -1 repeats the file without end, so the stream
    // lasts as long as the object.
    m_publisher.start(QStringLiteral("ffmpeg"),
                      {"-nostdin", "-loglevel", "error", "-re", "-stream_loop", "-1", "-i",
                       mediaPath, "-c:v", "mpeg4", "-c:a", "aac", "-f", "rtsp",
                       QStringLiteral("rtsp://127.0.0.1:%1/live").arg(m_sourcePort)});
    if (!m_publisher.waitForStarted()) {
        m_error = "ffmpeg did not start";
        return false;
    }
    // Ready once a reader gets the stream's description and packets from the relay.
    if (!QTest::qWaitFor([&] { return m_publisher.state() != QProcess::Running || Readable(); },
                         kStartMs) ||
        m_publisher.state() != QProcess::Running) {
        // The wait also ends when ffmpeg exits, and a publisher that is no longer running counts
        // as a failure here as well.
        m_error =
            "the relay never had the stream: " + QString::fromLocal8Bit(m_publisher.readAll());
        return false;
    }
    return true;
}

bool CTestRtspRelay::Readable() const {
    QProcess probe;
    // Reads over UDP; success needs a normal exit and at least one codec_name line in the output.
    probe.start(QStringLiteral("ffprobe"), {"-v", "quiet", "-rtsp_transport", "udp",
                                            "-show_entries", "stream=codec_name", Url()});
    return probe.waitForFinished(kStartMs) && probe.exitStatus() == QProcess::NormalExit &&
           probe.exitCode() == 0 && probe.readAllStandardOutput().contains("codec_name=");
}
