/*
 * Handles presses and keys on the station list. A right press opens a menu for the row under the
 * pointer. A left press, or a key that changes the selected station, shows that station's details
 * in the panel. Each menu item carries a command number in its data. OpenStationMenu reads back
 * the chosen number and runs the command on the panel, which owns the list.
 */
#include "mychannels/channels_list_ctrl.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include "browse/browse_texts.h"
#include "mychannels/channels_list_dlg.h"
#include "mychannels/mychannels_texts.h"
#include "mychannels/station_actions.h"

namespace {

void AddItem(QMenu& menu, const QString& text, int command) {
    // The command is read back from the action's data after the menu closes.
    menu.addAction(text)->setData(command);
}

}  // namespace

CChannelsListCtrl::CChannelsListCtrl(CChannelsListDlg& panel, QWidget* parent)
    : CSkinListCtrl(parent), m_panel(panel) {
    // The right press opens the station menu itself; no context-menu event goes elsewhere.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void CChannelsListCtrl::FillStationMenu(QMenu& menu, ListKind kind, const QString& name) {
    // A menu text reads "&" as the mark of a shortcut letter.
    QString shown = name;
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    AddItem(menu, kMenuPlayPrefix + shown, kMenuCmdPlay);
    menu.addSeparator();
    AddItem(menu, kMenuAddPrefix + shown + kMenuAddSuffix, kMenuCmdAddFavourite);
    menu.addSeparator();
    // Only the wording of the removal item depends on the list kind; every kind maps it to
    // kMenuCmdRemove.
    switch (kind) {
        case ListKind::Favourites:
            AddItem(menu, kMenuRemoveFavouritePrefix + shown + kMenuRemoveFavouriteSuffix,
                    kMenuCmdRemove);
            break;
        case ListKind::History:
            AddItem(menu, kMenuRemoveHistoryPrefix + shown + kMenuRemoveHistorySuffix,
                    kMenuCmdRemove);
            break;
        case ListKind::CustomQuery:
        case ListKind::AllChannels:
            AddItem(menu, kMenuDeletePrefix + shown, kMenuCmdRemove);
            break;
    }
    menu.addSeparator();
    AddItem(menu, QString::fromLatin1(kMenuGuide), kMenuCmdGuide);
}

void CChannelsListCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        // A right press away from the rows neither selects nor opens anything.
        OpenStationMenu(event->position().toPoint());
        return;
    }
    CSkinListCtrl::mousePressEvent(event);
    // Runs after the default handling so the details describe the row the press has just selected.
    if (event->button() == Qt::LeftButton) m_panel.ShowStationDetails();
}

void CChannelsListCtrl::keyPressEvent(QKeyEvent* event) {
    const QString before = m_panel.GetSelectedStationSN();
    CSkinListCtrl::keyPressEvent(event);
    const QString after = m_panel.GetSelectedStationSN();
    // Keys that leave the selection unchanged, or that end on no station, reload nothing.
    if (!after.isEmpty() && after != before) m_panel.ShowStationDetails();
}

void CChannelsListCtrl::OpenStationMenu(const QPoint& viewportPos) {
    const int nItem = HitTest(viewportPos);
    if (nItem < 0) return;
    // The row is made the selection first, because RemoveSelectedStation acts on the selection
    // mark, not on nItem.
    SetSelectionMark(nItem);
    m_panel.ShowStationDetails();
    const QString stationSN = GetItemText(nItem, kColStationSN);
    const QString name = GetItemText(nItem, kColStationName);

    QMenu menu(this);
    FillStationMenu(menu, m_panel.GetListKind(), name);
    const std::optional<qint32> group = m_panel.Actions().DefaultFavourGroup();
    const QAction* chosen = menu.exec(viewport()->mapToGlobal(viewportPos));
    // A dismissed menu returns null, read as 0, which matches no command.
    switch (chosen ? chosen->data().toInt() : 0) {
        case kMenuCmdPlay:
            m_panel.HidePanel();
            m_panel.PlayStation(stationSN);
            break;
        case kMenuCmdAddFavourite:
            // With no default group, choosing to add does nothing.
            if (group) m_panel.Actions().AddToFavourites(*group, stationSN, name);
            break;
        case kMenuCmdRemove:
            m_panel.RemoveSelectedStation();
            break;
        case kMenuCmdGuide:
            m_panel.ShowGuide(stationSN, name);
            break;
        default:
            break;
    }
}
