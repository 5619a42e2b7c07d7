#pragma once

#include <QString>

#include "mychannels/station_list_builder.h"
#include "skin/skin_list_ctrl.h"

class CChannelsListDlg;
class QMenu;

// Commands of the station menu.
inline constexpr int kMenuCmdPlay = 1;
inline constexpr int kMenuCmdAddFavourite = 3;
inline constexpr int kMenuCmdRemove = 5;
inline constexpr int kMenuCmdGuide = 7;

// The station list of the My Channels panel: a left press, or a key that moves the selection,
// shows the selected station's details; a right press on a station opens the menu of what can
// be done with it.
class CChannelsListCtrl : public CSkinListCtrl {
    Q_OBJECT

public:
    CChannelsListCtrl(CChannelsListDlg& panel, QWidget* parent);

    // Fills `menu` with the items for the station called `name` in a list of that kind.
    static void FillStationMenu(QMenu& menu, ListKind kind, const QString& name);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OpenStationMenu(const QPoint& viewportPos);

    CChannelsListDlg& m_panel;
};
