#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QVariantMap>

#include <functional>

class CMediaControlTarget;
class QDBusContext;
struct MediaStatus;

// org.mpris.MediaPlayer2.Player: play, pause, stop, open and volume, and what plays. Live
// streams have no position, track list or rate to change: those members are fixed.
class CMprisPlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ PlaybackStatus)
    Q_PROPERTY(QVariantMap Metadata READ Metadata)
    Q_PROPERTY(double Volume READ Volume WRITE SetVolume)
    Q_PROPERTY(qlonglong Position READ Position)
    Q_PROPERTY(double Rate READ Rate)
    Q_PROPERTY(double MinimumRate READ Rate)
    Q_PROPERTY(double MaximumRate READ Rate)
    Q_PROPERTY(bool CanGoNext READ CanNotDo)
    Q_PROPERTY(bool CanGoPrevious READ CanNotDo)
    Q_PROPERTY(bool CanSeek READ CanNotDo)
    Q_PROPERTY(bool CanPlay READ CanPlay)
    Q_PROPERTY(bool CanPause READ CanPause)
    Q_PROPERTY(bool CanControl READ CanControl)

public:
    // `call` is the service object's view of the call being answered (Qt sets it there).
    CMprisPlayerAdaptor(CMediaControlTarget& target, QObject* service, const QDBusContext& call);

    QString PlaybackStatus() const;
    QVariantMap Metadata() const;
    double Volume() const;
    void SetVolume(double volume);
    qlonglong Position() const { return 0; }
    double Rate() const { return 1.0; }
    bool CanNotDo() const { return false; }
    bool CanPlay() const { return true; }
    bool CanPause() const;
    bool CanControl() const { return true; }

    // The properties that change while the program runs, by name.
    QVariantMap ChangingProperties() const;

public Q_SLOTS:
    void Play();
    void Pause();
    void PlayPause();
    void Stop();
    void OpenUri(const QString& uri);
    void Next() {}
    void Previous() {}
    void Seek(qlonglong) {}
    void SetPosition(const QDBusObjectPath&, qlonglong) {}

Q_SIGNALS:
    void Seeked(qlonglong position);

private:
    void Refuse(const char* text);
    // Runs a command once the bus has its answer: a command may ask the user a question, and
    // the caller must not wait for that.
    void Later(std::function<void()> command);

    CMediaControlTarget& m_target;
    const QDBusContext& m_call;
};
