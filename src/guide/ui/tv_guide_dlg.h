#pragma once

#include <QDialog>

#include <memory>
#include <vector>

#include "guide/guide_lookup.h"
#include "guide/ui/tv_guide_stations.h"

class CDaoDatabase;
class CTvGuideModel;
class CTvGuideView;
class QComboBox;
class QLabel;

// The TV guide window: a choice of stations (all, the favourites, a country, a genre), the grid
// of their programmes with buttons that move it by an hour or a day or back to now, and the
// chosen programme's details under it. A double-click or Enter on a programme on now asks for
// its station to be played. Escape or Close closes it; it reads the stations again each time
// it is opened.
class CTvGuideDlg final : public QDialog {
    Q_OBJECT

public:
    explicit CTvGuideDlg(CDaoDatabase& catalogue, QWidget* parent = nullptr);
    ~CTvGuideDlg() override;

    // Reads the groups and the chosen group's stations again, shows the present moment and
    // brings the window up.
    void Open();

    CTvGuideView* View() const { return m_pView; }
    QComboBox* Groups() const { return m_pGroups; }
    QLabel* Details() const { return m_pDetails; }

Q_SIGNALS:
    void PlayStationRequested(const QString& stationSN);
    // A programme that has ended, from the station's archive.
    void PlayArchiveRequested(const QString& stationSN, const GuideProgramme& programme);

private:
    QLayout* MakeNavigation();
    void ShowGroup(int index);
    void ShowDetails();
    void Activate();

    CDaoDatabase& m_catalogue;
    std::unique_ptr<CTvGuideModel> m_pModel;
    std::vector<TvGuideGroup> m_groups;
    CTvGuideView* m_pView = nullptr;
    QComboBox* m_pGroups = nullptr;
    QLabel* m_pDetails = nullptr;
};
