#pragma once

#include <QDateTime>
#include <QStringList>

#include <optional>

class CClientDBManager;
class CUserPrompt;
class QWidget;

// The viewing history read back: which stations were played before today, and removing a
// station's plays. The play flow writes the rows.
class CHistory {
public:
    CHistory(CClientDBManager& catalogue, CUserPrompt& prompt, QWidget* owner)
        : m_catalogue(catalogue), m_prompt(prompt), m_owner(owner) {}

    // The query for every play that started before the local day of `now` began.
    static QString HistoryQuery(const QDateTime& now);

    // The StationSN of every play before today, in the order the catalogue yields them,
    // duplicates included; nothing when the history cannot be read (the user is told).
    std::optional<QStringList> LoadHistoryStations(const QDateTime& now);

    // Deletes every play of the station; true when plays were found and deleted.
    bool RemoveFromHistory(const QString& stationSN);

private:
    CClientDBManager& m_catalogue;
    CUserPrompt& m_prompt;
    QWidget* m_owner;
};
