#pragma once

#include <QDialog>

#include <functional>
#include <vector>

#include "sources/source_store.h"

class QPushButton;
class QTreeWidget;

// File → "Playlists...": the user's sources with their station count, last refresh and its
// result, and the buttons Add..., Refresh Now, Edit..., Remove and Close. The work behind the
// buttons is the owner's (CPlaylistSources); the dialog lists and asks.
class CPlaylistsDlg final : public QDialog {
    Q_OBJECT

public:
    struct Actions {
        std::function<std::vector<SourceRecord>()> list;
        std::function<void(QWidget* owner)> add;
        std::function<void(QWidget* owner, const SourceRecord& source)> refresh;
        std::function<void(QWidget* owner, const SourceRecord& source)> edit;
        std::function<void(QWidget* owner, const SourceRecord& source)> remove;
    };

    CPlaylistsDlg(Actions actions, QWidget* parent = nullptr);

    // Lists the sources again, keeping the selection.
    void Reload();
    QTreeWidget* List() const { return m_pList; }

private:
    // The selected source, or nullptr.
    const SourceRecord* Selected() const;
    void UpdateButtons();

    Actions m_actions;
    std::vector<SourceRecord> m_sources;
    QTreeWidget* m_pList;
    QPushButton* m_pRefresh;
    QPushButton* m_pEdit;
    QPushButton* m_pRemove;
};
