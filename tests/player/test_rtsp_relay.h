#pragma once

#include <QProcess>
#include <QString>

// An RTSP relay (rtsp-server-perl) on 127.0.0.1 with ffmpeg publishing a media file to it in
// real time, for as long as the object lives.
class CTestRtspRelay {
public:
    static constexpr char kRelayProgram[] = "rtsp-server-perl";

    // Whether the relay program is installed at all.
    static bool IsAvailable();

    CTestRtspRelay() = default;
    ~CTestRtspRelay();
    CTestRtspRelay(const CTestRtspRelay&) = delete;
    CTestRtspRelay& operator=(const CTestRtspRelay&) = delete;

    // Starts the relay and the publisher; false (with Error() saying why) when either fails.
    bool Start(const QString& mediaPath);
    QString Url() const;  // where players read the stream
    QString Error() const { return m_error; }

private:
    bool StartRelay();
    bool StartPublisher(const QString& mediaPath);
    // Whether a reader gets the stream from the relay now.
    bool Readable() const;

    QProcess m_relay;
    QProcess m_publisher;
    quint16 m_clientPort = 0;
    quint16 m_sourcePort = 0;
    QString m_error;
};
