/*
 * Ties playlist sources to the user and to a timer. The menu commands open the add and Playlists
 * dialogs, whose actions run adds and refreshes as jobs through RunForUser, and edits and removals
 * directly on the catalogue's source store. Adds, refreshes and removals that succeed call
 * stationsChanged. StartAutomaticRefresh starts a timer that refreshes one due source at a time in
 * the background, and each finished refresh looks for the next. A source tried within the last
 * hour is skipped.
 */
#include "sources/playlist_sources.h"

#include "catalogue/client_db_manager.h"
#include "catalogue/dao_exception.h"
#include "catalogue/dao_recordset.h"
#include "platform/user_prompt.h"
#include "sources/add_playlist_dlg.h"
#include "sources/playlists_dlg.h"
#include "sources/sources_texts.h"

namespace {

// How often the automatic refresh looks for a source that is due (ZENTAVO_SOURCE_CHECK_MS
// shortens it for tests), how soon after start-up it looks first, and how long a source whose
// refresh failed waits before the next try.
constexpr int kCheckIntervalMs = 10 * 60 * 1000;
constexpr int kFirstCheckMs = 3000;
constexpr qint64 kRetrySeconds = 60 * 60;

// An unset, non-numeric, zero or negative value falls back to ten minutes.
int CheckIntervalMs() {
    bool ok = false;
    const int fromEnvironment = qEnvironmentVariableIntValue("ZENTAVO_SOURCE_CHECK_MS", &ok);
    return ok && fromEnvironment > 0 ? fromEnvironment : kCheckIntervalMs;
}

}  // namespace

CPlaylistSources::CPlaylistSources(CClientDBManager& catalogue, CUserPrompt& prompt, Links links)
    : m_catalogue(catalogue),
      m_prompt(prompt),
      m_links(std::move(links)),
      m_background(catalogue.Path()) {
    connect(&m_checkTimer, &QTimer::timeout, this, &CPlaylistSources::RefreshNextDue);
}

CPlaylistSources::~CPlaylistSources() = default;

void CPlaylistSources::AddPlaylist(QWidget* window) {
    Add(window);
}

void CPlaylistSources::ShowPlaylists(QWidget* window) {
    CPlaylistsDlg::Actions actions;
    // A catalogue error shows as an empty list instead of escaping into the dialog.
    actions.list = [this] {
        try {
            return CSourceStore(m_catalogue.Database()).List();
        } catch (const CDaoException&) {
            return std::vector<SourceRecord>();
        }
    };
    actions.add = [this](QWidget* owner) { Add(owner); };
    actions.refresh = [this](QWidget* owner, const SourceRecord& s) { Refresh(owner, s); };
    actions.edit = [this](QWidget* owner, const SourceRecord& s) { Edit(owner, s); };
    actions.remove = [this](QWidget* owner, const SourceRecord& s) { Remove(owner, s); };
    CPlaylistsDlg dialog(actions, window);
    dialog.exec();
}

void CPlaylistSources::RunForUser(QWidget* owner, const QString& label, const SourceWork& work) {
    m_background.Stop();
    // A cancelled job shows nothing. Any other outcome shows its message: as information when it
    // succeeded, as a warning otherwise.
    const SourceOutcome outcome = RunSourceJob(owner, m_prompt, m_catalogue.Path(), label, work);
    if (outcome.Ok()) m_links.stationsChanged();
    if (outcome.kind != SourceOutcome::Kind::Cancelled)
        m_prompt.Tell(owner, outcome.message,
                      outcome.Ok() ? PromptIcon::Information : PromptIcon::Warning);
}

void CPlaylistSources::Add(QWidget* owner) {
    CAddPlaylistDlg dialog(SourceRecord{}, owner);
    if (dialog.exec() != QDialog::Accepted) return;
    const SourceRecord source = dialog.Source();
    // Add ignores the loss-confirmation callback; only Refresh passes it on to the updater.
    RunForUser(owner, QString::fromLatin1(kAddingText).arg(source.name),
               [source](CSourceUpdater& updater, const CSourceUpdater::ConfirmLoss&) {
                   return updater.Add(source);
               });
}

void CPlaylistSources::Refresh(QWidget* owner, const SourceRecord& source) {
    RunForUser(owner, QString::fromLatin1(kRefreshingText).arg(source.name),
               [source](CSourceUpdater& updater, const CSourceUpdater::ConfirmLoss& confirm) {
                   return updater.Refresh(source, confirm);
               });
}

void CPlaylistSources::Edit(QWidget* owner, const SourceRecord& source) {
    CAddPlaylistDlg dialog(source, owner);
    if (dialog.exec() != QDialog::Accepted) return;
    SourceRecord edited = dialog.Source();
    try {
        CSourceStore store(m_catalogue.Database());
        // Another source with the edited name blocks the save. The same id is the source itself,
        // so keeping the old name passes. A database error from either step is shown as a warning.
        const std::optional<SourceRecord> other = store.Find(edited.name);
        if (other && other->id != edited.id) {
            m_prompt.Tell(
                owner,
                QString::fromLatin1(kSourceFailed)
                    .arg(edited.name, QString::fromLatin1(kSourceNameTaken).arg(edited.name)),
                PromptIcon::Warning);
            return;
        }
        store.Save(edited);
    } catch (const CDaoException& error) {
        m_prompt.Tell(owner, error.Description(), PromptIcon::Warning);
    }
}

void CPlaylistSources::Remove(QWidget* owner, const SourceRecord& source) {
    // The name fills the first placeholder and the station count the second.
    const QString question =
        QString::fromLatin1(kAskRemove).arg(source.name).arg(source.stationCount);
    if (!m_prompt.AskYesNo(owner, question)) return;
    // Stop is called on the background runner before the source is removed.
    m_background.Stop();
    try {
        CSourceStore(m_catalogue.Database()).Remove(source.id);
    } catch (const CDaoException& error) {
        m_prompt.Tell(owner, error.Description(), PromptIcon::Warning);
        return;
    }
    // Listeners are told only after the removal went through.
    m_links.stationsChanged();
}

bool CPlaylistSources::CatalogueHasStations() const {
    try {
        CDaoRecordset visible(&m_catalogue.Database());
        visible.Open(QLatin1String(kSqlVisibleStationCount));
        // True when the first field of the count query is above zero.
        return visible.GetFieldInteger(0) > 0;
    } catch (const CDaoException&) {
        return true;  // nothing to offer on a catalogue that cannot be read
    }
}

void CPlaylistSources::StartAutomaticRefresh() {
    // The repeating check runs every interval from now on.
    m_checkTimer.start(CheckIntervalMs());
    // The first look comes after 3 seconds, or sooner when the interval is shorter: with the
    // variable at 1000 it comes after 1 second.
    QTimer::singleShot(std::min(kFirstCheckMs, CheckIntervalMs()), this,
                       &CPlaylistSources::RefreshNextDue);
}

void CPlaylistSources::RefreshNextDue() {
    // Only one background refresh runs at a time; a check that arrives while one runs does
    // nothing.
    if (m_background.IsRunning()) return;
    std::vector<SourceRecord> sources;
    try {
        sources = CSourceStore(m_catalogue.Database()).List();
    } catch (const CDaoException&) {
        return;
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const SourceRecord& source : sources) {
        if (!source.IsDue(now)) continue;
        // A source never tried gets an invalid time and passes. One tried 1800 seconds ago is
        // skipped, since that is under 3600. The attempt is stored before starting, so a failed
        // refresh also waits the hour.
        const QDateTime tried = m_lastAttempt.value(source.id);
        if (tried.isValid() && tried.secsTo(now) < kRetrySeconds) continue;
        m_lastAttempt.insert(source.id, now);
        m_links.statusNote(QString::fromLatin1(kNoteRefreshing).arg(source.name));
        m_background.Start(
            [source](CSourceUpdater& updater, const CSourceUpdater::ConfirmLoss&) {
                // The background refresh passes no confirmation callback, unlike the user's
                // refresh.
                return updater.Refresh(source);
            },
            [this](const SourceOutcome& outcome) {
                if (outcome.Ok()) m_links.stationsChanged();
                if (outcome.kind != SourceOutcome::Kind::Cancelled)
                    m_links.statusNote(outcome.message.section(QLatin1Char('\n'), 0, 0));
                // When one refresh finishes, the next due source is looked for at once rather than
                // at the next tick.
                RefreshNextDue();
            });
        // At most one source is started per check.
        return;
    }
}
