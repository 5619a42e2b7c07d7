#pragma once

#include <QDialog>
#include <QString>

#include <array>
#include <optional>

#include "browse/station_details.h"
#include "guide/guide_lookup.h"

class CBrowseTreeCtrl;
class CGuideDetails;
class CBrowseTreeModel;
class CClientDBManager;
class CUserPrompt;
class QLabel;
class QPushButton;

// "Channels Quick Browse": the user walks the browse tree down to a station, sees its details
// and plays it (double-click, Play, Enter or the item menu) or adds it to the favourites.
//
// The dialog is a window of its own, not a child of the main window, so it takes input while
// the main window is disabled; it sits over the main window, centred on it. Playing and adding
// to the favourites are requests the main window carries out.
class CQuickBrowseDlg : public QDialog {
    Q_OBJECT

public:
    CQuickBrowseDlg(CClientDBManager& catalogue, CUserPrompt& prompt, QWidget& mainWindow);
    ~CQuickBrowseDlg() override;

    // Rebuilds the tree from the cached lookup tables; true.
    bool FillBrowseTree();
    // The leaf index of the selected item, or nothing when the selection is no station.
    std::optional<quint32> FindSelectedLeaf() const;
    // The StationSN of the selected leaf, or nothing when the selection is no station.
    std::optional<QString> GetSelectedStationSN() const;

    // Centres the dialog on the main window and shows it.
    void ShowQuickBrowse();
    // Enables the main window again and hides the dialog.
    void HideQuickBrowse();
    // Hides the dialog and plays the selected station; nothing when the selection is none.
    void PlaySelectedStation();

    // Fills the details for a selected station (enabling Play), or clears them otherwise.
    void ShowSelectionDetails();
    // Hides the dialog and asks for the station to be played.
    void PlayStation(const QString& stationSN);
    // Asks for the station to be added to the favourites; nothing for an empty code.
    void AddToFavourites(const QString& stationSN);
    // The station's programmes; nothing for an empty code. A programme chosen from its
    // archive is asked for (PlayArchiveRequested) after the dialog is hidden.
    void ShowGuide(const QString& stationSN, const QString& name);

    CBrowseTreeCtrl* Tree() const { return m_pTree; }
    CBrowseTreeModel& Model() const { return *m_pModel; }
    QPushButton* PlayButton() const { return m_pPlay; }
    const StationDetailTexts& DetailTexts() const { return m_texts; }
    // The guide's now and next lines for the selected station; empty without a guide.
    QLabel* GuideLabel() const { return m_pGuideLabel; }

    void reject() override;

Q_SIGNALS:
    void PlayStationRequested(const QString& stationSN);
    void PlayArchiveRequested(const QString& stationSN, const GuideProgramme& programme);
    void AddToFavouritesRequested(const QString& stationSN);

private:
    void BuildControls();
    void ShowDetailTexts();

    CUserPrompt& m_prompt;
    CClientDBManager& m_catalogue;
    QWidget& m_mainWindow;
    CStationDetails m_details;
    StationDetailTexts m_texts;
    CBrowseTreeModel* m_pModel = nullptr;
    CBrowseTreeCtrl* m_pTree = nullptr;
    std::array<QLabel*, 5> m_detailLabels{};
    QLabel* m_pGuideLabel = nullptr;
    CGuideDetails* m_pGuide = nullptr;
    QPushButton* m_pPlay = nullptr;
};
