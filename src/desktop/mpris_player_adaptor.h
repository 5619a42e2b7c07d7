#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QVariantMap>

#include "desktop/media_control_target.h"

class QDBusContext;

// org.mpris.MediaPlayer2.Player: play, pause, stop, open and volume, and what plays. A live
// stream with something kept to go back in can be sought: its position counts from the start
// of what is kept. Live streams have no track list or rate to change: those members are fixed,
// and the calls that would change them (or seek when nothing is kept) have no effect, as MPRIS
// says for a player that cannot seek or go to another track. A command is carried out before its answer; one that was not answers
// with an error named under org.mpris.MediaPlayer2.zentavo.Error and the reason.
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
    Q_PROPERTY(bool CanSeek READ CanSeek)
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
    qlonglong Position() const;
    double Rate() const { return 1.0; }
    bool CanNotDo() const { return false; }
    bool CanPlay() const { return true; }
    bool CanPause() const;
    bool CanSeek() const;
    bool CanControl() const { return true; }

    // The properties that change while the program runs, by name.
    QVariantMap ChangingProperties() const;

    // Whether OpenUri takes the text: an address of a scheme Zentavo plays, or an absolute path.
    static bool IsOpenableUri(const QString& uri);

public Q_SLOTS:
    void Play();
    void Pause();
    void PlayPause();
    void Stop();
    void OpenUri(const QString& uri);
    void Next() {}
    void Previous() {}
    void Seek(qlonglong offset);
    void SetPosition(const QDBusObjectPath& trackId, qlonglong position);

Q_SIGNALS:
    void Seeked(qlonglong position);

private:
    void Answer(const MediaOutcome& outcome);
    void Refuse(const char* name, const QString& text);

    CMediaControlTarget& m_target;
    const QDBusContext& m_call;
};
