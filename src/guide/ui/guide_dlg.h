#pragma once

#include <QDialog>
#include <QString>
#include <QTimer>

#include <vector>

#include "guide/guide_lookup.h"

class QLabel;
class QPushButton;
class QTreeWidget;

// A station's programmes, every day the guide holds, as a plain list: the day on each day's
// first row, start–stop, the title with its sub-title and episode, and how far the programme
// on now has run (that one selected). A past programme the station's archive keeps is marked
// "Catch-up"; Enter, a double-click or Play asks for it to be played (PlayArchiveRequested)
// and closes the list. The selected programme's description is under the list. Escape or
// Close closes it.
class CGuideDlg final : public QDialog {
    Q_OBJECT

public:
    CGuideDlg(CDaoDatabase& database, const QString& stationSN, const QString& stationName,
              QWidget* parent = nullptr);

    QTreeWidget* List() const { return m_pList; }
    QLabel* Description() const { return m_pDescription; }
    QPushButton* PlayButton() const { return m_pPlay; }

Q_SIGNALS:
    void PlayArchiveRequested(const QString& stationSN, const GuideProgramme& programme);

private:
    void Fill(const std::vector<GuideProgramme>& programmes, const QDateTime& now);
    void UpdateStates();
    void ShowDescription();
    void PlaySelected();
    int SelectedRow() const;

    QString m_stationSN;
    CCatchupAddress m_archive;
    std::vector<GuideProgramme> m_programmes;
    QTreeWidget* m_pList = nullptr;
    QLabel* m_pDescription = nullptr;
    QPushButton* m_pPlay = nullptr;
    QTimer m_tick;  // moves the progress on and marks what has just ended
};
