/*
 * Drives adding and refreshing playlist sources. Fetch reads a playlist through the one shared
 * fetcher, hands it the cancel flag and the progress callback, and turns a cancel, a read error or
 * an empty playlist into an outcome. Add and Refresh then plan the catalogue's changes with
 * CSourceRefresh and apply them. Each outcome is built by Outcome, and Record writes a result note
 * onto a stored source. A CDaoException inside Add or Refresh is caught and reported as a Failed
 * outcome; LoadGuides gathers guide addresses for the guide loader.
 */
#include "sources/source_updater.h"

#include <QDateTime>

#include "catalogue/dao_database.h"
#include "catalogue/dao_exception.h"
#include "guide/guide_keys.h"
#include "sources/sources_texts.h"

// The limits go straight to the fetcher, so they apply to every later Add and Refresh on this
// updater.
void CSourceUpdater::SetDownloadLimits(int timeoutMs, qint64 maxBytes) {
    m_fetch.SetLimits(timeoutMs, maxBytes);
}

// Only Failed texts are wrapped in kSourceFailed: source "News" with the text "the playlist holds
// no stations" gives: Playlist "News": the playlist holds no stations. Nothing was changed. Other
// kinds keep their text as given, and callers fill counts and headerGuides themselves.
SourceOutcome CSourceUpdater::Outcome(SourceOutcome::Kind kind, const SourceRecord& source,
                                      const QString& text) const {
    SourceOutcome outcome;
    outcome.kind = kind;
    outcome.sourceId = source.id;
    outcome.message = kind == SourceOutcome::Kind::Failed
                          ? QString::fromLatin1(kSourceFailed).arg(source.name, text)
                          : text;
    return outcome;
}

void CSourceUpdater::Record(const SourceRecord& source, const QString& result) {
    // A source with id 0 has no stored row, so there is nothing to note the result on.
    if (source.id == 0) return;
    try {
        CSourceStore(m_db).RecordResult(source.id, QDateTime(), result);
    } catch (const CDaoException&) {
        // The outcome is told anyway; only the note on the source is missing.
    }
}

std::optional<SourceOutcome> CSourceUpdater::Fetch(const SourceRecord& source,
                                                   PlaylistFetchResult* fetched) {
    // The flag and the callback are set anew on each call because one fetcher serves every source;
    // the callback labels progress with this source's name.
    m_fetch.SetCancelFlag(m_cancel);
    m_fetch.SetProgress([this, &source](qint64 done, qint64 total) {
        if (m_progress) m_progress(source.name, done, total);
    });
    // An empty stored format leaves detection to the fetcher; a stored one is passed by name.
    const std::optional<PlaylistFormat> format =
        source.format.isEmpty() ? std::nullopt : std::optional(FormatFromName(source.format));
    *fetched = m_fetch.Read(source.address, format);
    // The flag is tested as well as the outcome, because a cancel that comes after the download
    // finished still leaves a successful result; in either case nothing is recorded on the source.
    if (fetched->outcome == PlaylistFetchResult::Outcome::Cancelled ||
        (m_cancel != nullptr && m_cancel->load())) {
        return Outcome(SourceOutcome::Kind::Cancelled, source, QLatin1String(kSourceCancelled));
    }
    // A read can succeed yet list nothing; that counts as a failure, so an empty playlist is never
    // planned against the catalogue.
    QString problem = fetched->error;
    if (fetched->Ok() && fetched->playlist.entries.empty())
        problem = QLatin1String(kSourceNoEntries);
    // No problem: nullopt tells the caller to go on with *fetched.
    if (problem.isEmpty()) return std::nullopt;
    SourceOutcome failed = Outcome(SourceOutcome::Kind::Failed, source, problem);
    // The failure is noted on the source before returning, so a stored source shows why its last
    // read failed.
    Record(source, failed.message);
    return failed;
}

SourceOutcome CSourceUpdater::Add(SourceRecord source) {
    try {
        // A name that is already stored fails before any download.
        if (CSourceStore(m_db).Find(source.name)) {
            return Outcome(SourceOutcome::Kind::Failed, source,
                           QString::fromLatin1(kSourceNameTaken).arg(source.name));
        }
        PlaylistFetchResult fetched;
        if (auto failed = Fetch(source, &fetched)) return *failed;
        // The format the fetcher found is stored, so later refreshes pass it to Fetch instead of
        // detecting it again.
        source.format = FormatName(fetched.format);
        // Guide addresses the user gave are kept; only an empty list takes the playlist header's.
        if (source.guideAddresses.isEmpty())
            source.guideAddresses = fetched.playlist.guideAddresses;
        CSourceRefresh refresh(m_db, source);
        refresh.Plan(fetched.playlist);
        const RefreshCounts& counts = refresh.Counts();
        // The last figure is the listed stations the catalogue already had: 120 listed with 100
        // added gives "120 stations (100 new, 20 already in the catalogue)".
        const QString text = QString::fromLatin1(kSourceAdded)
                                 .arg(source.name)
                                 .arg(counts.Listed())
                                 .arg(counts.added)
                                 .arg(counts.Listed() - counts.added);
        SourceOutcome outcome = Outcome(SourceOutcome::Kind::Done, source, text);
        // Apply's return value becomes the outcome's sourceId, replacing the id copied from the
        // source as it was passed in.
        outcome.sourceId = refresh.Apply(QDateTime::currentDateTimeUtc(), text);
        outcome.counts = counts;
        outcome.headerGuides = fetched.playlist.guideAddresses;
        return outcome;
    } catch (const CDaoException& error) {
        // Any CDaoException, from the name lookup through Apply, becomes a Failed outcome.
        return Outcome(SourceOutcome::Kind::Failed, source, error.Description());
    }
}

SourceOutcome CSourceUpdater::Refresh(const SourceRecord& source, const ConfirmLoss& confirm) {
    try {
        PlaylistFetchResult fetched;
        // Fetch has already noted any failure on the source, so the outcome is returned as it is.
        if (auto failed = Fetch(source, &fetched)) return *failed;
        CSourceRefresh refresh(m_db, source);
        refresh.Plan(fetched.playlist);
        const RefreshCounts& counts = refresh.Counts();
        // Planning writes nothing, so the loss check can still stop the refresh with the catalogue
        // unchanged.
        if (refresh.LosesMoreThanHalf()) {
            // With no confirm callback the refresh is skipped and the reason noted on the source,
            // for example 40 listed of 100 visible before.
            if (!confirm) {
                const QString text = QString::fromLatin1(kSourceSkippedLoss)
                                         .arg(source.name)
                                         .arg(counts.Listed())
                                         .arg(counts.visibleBefore);
                Record(source, text);
                return Outcome(SourceOutcome::Kind::Skipped, source, text);
            }
            const QString question = QString::fromLatin1(kSourceAskLoss)
                                         .arg(source.name)
                                         .arg(counts.Listed())
                                         .arg(counts.visibleBefore)
                                         .arg(counts.hidden);
            // A declined question returns Cancelled and, unlike a skip, notes nothing on the
            // source.
            if (!confirm(question))
                return Outcome(SourceOutcome::Kind::Cancelled, source,
                               QLatin1String(kSourceCancelled));
        }
        // Checked again after planning and any question, which may have taken a while, so a late
        // cancel still stops before Apply writes.
        if (m_cancel != nullptr && m_cancel->load())
            return Outcome(SourceOutcome::Kind::Cancelled, source, QLatin1String(kSourceCancelled));
        const QString text = QString::fromLatin1(kSourceRefreshed)
                                 .arg(source.name)
                                 .arg(counts.added)
                                 .arg(counts.updated)
                                 .arg(counts.hidden)
                                 .arg(counts.unchanged);
        SourceOutcome outcome = Outcome(SourceOutcome::Kind::Done, source, text);
        // Apply's return value is not needed here because the source already has its id.
        refresh.Apply(QDateTime::currentDateTimeUtc(), text);
        outcome.counts = counts;
        outcome.headerGuides = fetched.playlist.guideAddresses;
        return outcome;
    } catch (const CDaoException& error) {
        // A CDaoException from planning or applying is reported and also noted on the source
        // through Record.
        SourceOutcome failed = Outcome(SourceOutcome::Kind::Failed, source, error.Description());
        Record(source, failed.message);
        return failed;
    }
}

GuideLoadResult CSourceUpdater::LoadGuides() {
    // The catalogue's own guide addresses come first; each source's addresses are appended once,
    // in source order, and any already present are skipped.
    QStringList addresses = GuideSourceAddresses(m_db);
    for (const SourceRecord& source : CSourceStore(m_db).List()) {
        for (const QString& address : source.guideAddresses) {
            if (!addresses.contains(address)) addresses << address;
        }
    }
    // With no addresses the loader is never created; a default result marked Loaded is returned.
    if (addresses.isEmpty()) {
        GuideLoadResult none;
        none.outcome = GuideLoadResult::Outcome::Loaded;
        return none;
    }
    CGuideLoader loader(m_db);
    loader.SetCancelFlag(m_cancel);
    // The loader gets the same cancel flag and progress callback as the playlist reads.
    if (m_progress) loader.SetProgress(m_progress);
    return loader.Load(addresses);
}

// One line per counter, including the alreadyKnown, unsupported and withoutAddress counts that the
// add and refresh messages leave out.
QString CountsText(const RefreshCounts& counts) {
    return QStringLiteral(
               "new stations: %1\nupdated: %2\nunchanged: %3\nhidden (no longer listed): %4\n"
               "already in the catalogue (same address): %5\naddresses no player plays: %6\n"
               "entries without an address: %7\n")
        .arg(counts.added)
        .arg(counts.updated)
        .arg(counts.unchanged)
        .arg(counts.hidden)
        .arg(counts.alreadyKnown)
        .arg(counts.unsupported)
        .arg(counts.withoutAddress);
}
