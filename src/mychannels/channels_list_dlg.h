#pragma once

#include <QString>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>

#include "browse/station_details.h"
#include "guide/guide_lookup.h"
#include "mychannels/station_actions.h"
#include "mychannels/station_list_builder.h"
#include "skin/bk_dialog_st.h"

class CChannelsListCtrl;
class CClientDBManager;
class CGuideDetails;
class CSkinButton;
class CTextLabel;
class CUserPrompt;

// Commands of the panel's buttons.
inline constexpr int kCmdAddFavourite = 12216;
inline constexpr int kCmdRemoveFavourite = 12217;
inline constexpr int kCmdRemoveHistory = 12218;

// The views the main window asks for.
inline constexpr int kViewAllChannels = 0;
inline constexpr int kViewFavourites = 1;
inline constexpr int kViewHistory = 2;
// The search result just built, with the all-channels view's buttons.
inline constexpr int kViewSearchResult = 3;

// "Channels List", the program's one station list: all channels, the favourites, the history
// or a search result, the details of the clicked station, and adding, removing and playing.
//
// It is a window of its own beside the main window, which is disabled while the panel is up
// and enabled again by HidePanel: it works like a modal dialog without a modal loop.
class CChannelsListDlg : public CBkDialogST {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 163;

    CChannelsListDlg(CClientDBManager& catalogue, CUserPrompt& prompt, QWidget* mainWindow);
    ~CChannelsListDlg() override;

    // Who plays a station chosen here (double click, the menu's play item).
    void SetPlayHandler(std::function<void(const QString&)> play) { m_play = std::move(play); }
    // Who plays a past programme chosen from a station's archive in the Guide list.
    using ArchivePlay = std::function<void(const QString& stationSN, const GuideProgramme&)>;
    void SetArchivePlayHandler(ArchivePlay play) { m_playArchive = std::move(play); }

    // Shows the panel centred over the main window with one of the views above: all channels,
    // favourites and history list every station of their kind whatever was shown before.
    void ShowView(int view);
    // When the all-channels list is filled: before returning, or after it, a slice at a time
    // while the program runs on (start-up: the panel is not on screen yet).
    enum class ListFill { Now, Later };
    // After the catalogue was (re)loaded: the all-channels list.
    void ResetToAllChannels(ListFill fill = ListFill::Now);
    // Reads the rows of a list being filled later, at once, under the wait cursor.
    void CompleteListFill();
    bool IsListFillPending() const { return m_pPendingRows != nullptr; }
    // Enables the main window and hides the panel.
    void HidePanel();
    // The code of the selected station, or empty.
    QString GetSelectedStationSN() const;

    // Fills the list with the stations of the kind (CustomQuery: of `query`, kept with
    // `label`). True when it was filled; a CustomQuery that lists nothing is told and leaves
    // the list as it was.
    bool BuildStationList(ListKind kind, const QString& query, const QString& label);
    // Removes or deletes the selected station as the list's kind calls for, after asking.
    void RemoveSelectedStation();
    // The detail labels describe the selected station.
    void ShowStationDetails();
    void PlayStation(const QString& stationSN);
    // The station's programmes, every day the guide holds, in a dialog of their own; one
    // chosen from its archive goes to the archive play handler.
    void ShowGuide(const QString& stationSN, const QString& name);
    void OnCommand(int commandId);

    ListKind GetListKind() const { return m_nListKind; }
    int CurrentView() const { return m_nCurrentView; }
    const QString& CustomQuery() const { return m_strCustomQuery; }
    const QString& CustomLabel() const { return m_strCustomLabel; }
    CChannelsListCtrl* List() const { return m_pList; }
    CSkinButton* Button(int commandId) const;
    // The five detail labels: language, country, category, type, description.
    CTextLabel* DetailLabel(int index) const { return m_details.at(index); }
    // The guide's now and next lines for the shown station; empty without a guide.
    CTextLabel* GuideLabel() const { return m_pGuideLabel; }
    CStationActions& Actions() { return m_actions; }

protected:
    // Enter neither closes nor hides the panel; Escape closes it as its close box does.
    void accept() override {}
    void reject() override { close(); }
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateControls();
    void CreateDetailLabels();
    CSkinButton* AddButton(int commandId, const char* text, int normal, int hover, int pressed,
                           int x);
    void ApplyView();
    void ShowButtons(int view);
    void ClearList();
    // Reads every row into the list; false when reading failed (told; the list is empty).
    bool FillList(CStationRows& rows);
    bool EndFill(bool bRead);
    void StartAllChannelsFill();
    void FillSlice();
    void FinishPendingFill(bool bRead);
    // Bandwidth and Country show their texts; Station Name takes the rest of the width.
    void FitColumns();
    void ResetDetails();
    void CentreOverMainWindow();
    void OnColumnClicked(int column);

    QWidget* m_pMainWindow;
    CUserPrompt& m_prompt;
    CClientDBManager& m_catalogue;
    CStationDetails m_stationDetails;
    CStationListBuilder m_builder;
    CStationActions m_actions;
    CGuideDetails* m_pGuide;
    std::function<void(const QString&)> m_play;
    ArchivePlay m_playArchive;

    int m_nRequestedView = 0;
    int m_nCurrentView = 0;
    ListKind m_nListKind = ListKind::CustomQuery;
    QString m_strCustomQuery;
    QString m_strCustomLabel;
    std::unique_ptr<CStationRows> m_pPendingRows;  // the all-channels rows still to be read
    QTimer m_fillTimer;

    CChannelsListCtrl* m_pList = nullptr;
    QWidget* m_pDetailsFrame = nullptr;
    std::array<CTextLabel*, 5> m_details{};
    CTextLabel* m_pGuideLabel = nullptr;
    CSkinButton* m_pAddFavourite = nullptr;
    CSkinButton* m_pRemoveFavourite = nullptr;
    CSkinButton* m_pRemoveHistory = nullptr;
};
