#pragma once

#include <QDialog>
#include <QString>

#include <vector>

#include "guide/guide_lookup.h"

class QLabel;
class QTreeWidget;

// A station's programmes for today and tomorrow (local days) as a plain list: day, start–stop
// and title, the programme on now selected; the selected programme's description under the
// list. Escape or Close closes it.
class CGuideDlg final : public QDialog {
    Q_OBJECT

public:
    CGuideDlg(CDaoDatabase& database, const QString& stationSN, const QString& stationName,
              QWidget* parent = nullptr);

    QTreeWidget* List() const { return m_pList; }
    QLabel* Description() const { return m_pDescription; }

private:
    void Fill(const std::vector<GuideProgramme>& programmes, const QDateTime& now);
    void ShowDescription();

    std::vector<GuideProgramme> m_programmes;
    QTreeWidget* m_pList = nullptr;
    QLabel* m_pDescription = nullptr;
};
