/*
 * Builds the Playlists dialog: a four-column list of sources beside a column of buttons, each of
 * which calls one of the owner's Actions and then reloads the list. The records from the last
 * list() call are kept in m_sources in the same order as the tree's rows, so a row index maps
 * straight to its record. Refresh, Edit and Remove act on the selected record and are enabled only
 * while one is selected.
 */
#include "sources/playlists_dlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "sources/sources_texts.h"

CPlaylistsDlg::CPlaylistsDlg(Actions actions, QWidget* parent)
    : QDialog(parent),
      m_actions(std::move(actions)),
      m_pList(new QTreeWidget(this)),
      m_pRefresh(new QPushButton(QLatin1String(kButtonRefresh), this)),
      m_pEdit(new QPushButton(QLatin1String(kButtonEdit), this)),
      m_pRemove(new QPushButton(QLatin1String(kButtonRemove), this)) {
    setWindowTitle(QLatin1String(kPlaylistsTitle));
    m_pList->setRootIsDecorated(false);
    m_pList->setHeaderLabels({QLatin1String(kColumnName), QLatin1String(kColumnStations),
                              QLatin1String(kColumnLastRefresh), QLatin1String(kColumnResult)});
    m_pList->header()->setStretchLastSection(true);
    auto* add = new QPushButton(QLatin1String(kButtonAdd), this);
    auto* close = new QPushButton(QLatin1String(kButtonClose), this);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {add, m_pRefresh, m_pEdit, m_pRemove}) {
        // Turning auto-default off keeps these buttons from becoming the dialog's default button
        // when focused, so Enter does not press them.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_pList, 1);
    layout->addLayout(buttons);
    resize(760, 320);

    // The selected record is copied before the action runs, so the action never holds a pointer
    // into m_sources, which Reload replaces.
    const auto withSelected = [this](const auto& action) {
        return [this, action] {
            if (const SourceRecord* source = Selected()) {
                const SourceRecord chosen = *source;
                action(this, chosen);
                Reload();
            }
        };
    };
    connect(add, &QPushButton::clicked, this, [this] {
        m_actions.add(this);
        Reload();
    });
    connect(m_pRefresh, &QPushButton::clicked, this, withSelected(m_actions.refresh));
    connect(m_pEdit, &QPushButton::clicked, this, withSelected(m_actions.edit));
    connect(m_pRemove, &QPushButton::clicked, this, withSelected(m_actions.remove));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this, &CPlaylistsDlg::UpdateButtons);
    Reload();
}

void CPlaylistsDlg::Reload() {
    // The selected id is read before m_sources is replaced; 0 means nothing was selected. Example:
    // if source 7 was selected and is still listed, its new row becomes current again; if it was
    // removed, nothing is selected.
    const qint64 selected = Selected() != nullptr ? Selected()->id : 0;
    m_sources = m_actions.list();
    m_pList->clear();
    for (const SourceRecord& source : m_sources) {
        const QString when = source.lastRefresh.isValid()
                                 ? source.lastRefresh.toLocalTime().toString(Qt::TextDate)
                                 : QString();
        auto* item = new QTreeWidgetItem(
            m_pList, {source.name, QString::number(source.stationCount), when, source.lastResult});
        item->setToolTip(0, source.address);
        item->setToolTip(3, source.lastResult);
        // With nothing selected before, the first row added becomes current, since the item count
        // is 1 only then.
        if (source.id == selected || (selected == 0 && m_pList->topLevelItemCount() == 1))
            m_pList->setCurrentItem(item);
    }
    // Only the first three columns are fitted; the result column stretches to the remaining width.
    for (int column = 0; column < 3; ++column) m_pList->resizeColumnToContents(column);
    UpdateButtons();
}

const SourceRecord* CPlaylistsDlg::Selected() const {
    // A missing current item gives row -1 and so nullptr.
    const int row = m_pList->indexOfTopLevelItem(m_pList->currentItem());
    return row >= 0 && row < int(m_sources.size()) ? &m_sources[size_t(row)] : nullptr;
}

void CPlaylistsDlg::UpdateButtons() {
    const bool any = Selected() != nullptr;
    for (QPushButton* button : {m_pRefresh, m_pEdit, m_pRemove}) button->setEnabled(any);
}
