#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include "guide/guide_lookup.h"

// The guide's two lines under a station's details, "Now: 20:00–20:45 Title" and
// "Next: 20:45–21:30 Title" (empty when the station has no guide), kept up to date while a
// station is shown: they move on when the programme ends or the next one starts.
class CGuideDetails final : public QObject {
    Q_OBJECT

public:
    explicit CGuideDetails(CDaoDatabase& database, QObject* parent = nullptr);

    void Show(const QString& stationSN);
    void Clear();
    QString Text() const { return m_text; }

Q_SIGNALS:
    void TextChanged(const QString& text);

private:
    void Refresh();
    void SetText(const QString& text);

    CGuideLookup m_lookup;
    QString m_stationSN;
    QString m_text;
    QTimer m_nextChange;
};
