/*
 * Runs source work on a worker thread with its own catalogue connection, either for the user
 * behind a window-modal progress dialog or in the background. RunSourceWork opens the catalogue,
 * hands an updater to the work and loads guides only when the work succeeded. RunSourceJob runs a
 * local event loop until the worker posts quit, so the window keeps answering while progress and
 * yes/no questions are sent to its thread. CBackgroundSourceJob keeps one std::thread; Start stops
 * any previous job first, and the posted completion joins the worker on the owner's thread before
 * calling done.
 */
#include "sources/source_job.h"

#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>

#include "catalogue/catalogue_settings.h"
#include "catalogue/dao_database.h"
#include "catalogue/dao_exception.h"
#include "platform/user_prompt.h"
#include "sources/sources_texts.h"

namespace {

constexpr int kProgressSteps = 1000;

}  // namespace

SourceOutcome RunSourceWork(const QString& cataloguePath, const SourceWork& work,
                            const std::atomic<bool>* cancel,
                            const CSourceUpdater::Progress& progress,
                            const CSourceUpdater::ConfirmLoss& confirm) {
    CDaoDatabase db;
    try {
        db.Open(cataloguePath, false, false, CatalogueConnectText(CataloguePassword()));
        CSourceUpdater updater(db);
        updater.SetCancelFlag(cancel);
        updater.SetProgress(progress);
        SourceOutcome outcome = work(updater, confirm);
        if (outcome.Ok()) {
            const GuideLoadResult guide = updater.LoadGuides();
            // Only a failed guide load is reported, appended to the outcome's message on a new
            // line.
            if (guide.outcome == GuideLoadResult::Outcome::Failed)
                outcome.message += QLatin1Char('\n') + guide.message;
        }
        return outcome;
    } catch (const CDaoException& error) {
        // A catalogue error becomes an outcome whose message carries the catalogue path and the
        // engine's description.
        SourceOutcome failed;
        failed.message = cataloguePath + QLatin1String(": ") + error.Description();
        return failed;
    }
}

SourceOutcome RunSourceJob(QWidget* window, CUserPrompt& prompt, const QString& cataloguePath,
                           const QString& label, const SourceWork& work) {
    QProgressDialog progress(label, QObject::tr("Cancel"), 0, 0, window);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setAutoReset(false);
    progress.setValue(0);
    std::atomic<bool> cancel{false};
    QObject::connect(&progress, &QProgressDialog::canceled, [&cancel] { cancel = true; });
    QPointer<QProgressDialog> shown(&progress);
    const CSourceUpdater::Progress onProgress = [shown](const QString& what, qint64 done,
                                                        qint64 total) {
        QMetaObject::invokeMethod(shown, [shown, what, done, total] {
            // The pointer guard makes an update that arrives after the dialog is destroyed do
            // nothing.
            if (!shown) return;
            shown->setLabelText(what);
            // A known total is scaled to 1000 steps: 300 of 1200 gives 250. An unknown total (0)
            // sets the maximum to 0, which QProgressDialog shows as a busy indicator.
            shown->setMaximum(total > 0 ? kProgressSteps : 0);
            if (total > 0) shown->setValue(int(done * kProgressSteps / total));
        });
    };
    // The question is asked on the window's thread while the worker waits for the answer.
    const auto ask = [&](const QString& question) {
        bool yes = false;
        QMetaObject::invokeMethod(
            &progress, [&] { yes = prompt.AskYesNo(window, question, PromptIcon::Warning); },
            Qt::BlockingQueuedConnection);
        return yes;
    };
    QEventLoop loop;
    SourceOutcome outcome;
    std::thread worker([&] {
        outcome = RunSourceWork(cataloguePath, work, &cancel, onProgress, ask);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    // The worker posts quit as its last step, so join returns promptly and `outcome` is fully
    // written.
    worker.join();
    return outcome;
}

CBackgroundSourceJob::~CBackgroundSourceJob() {
    Stop();
}

void CBackgroundSourceJob::Start(const SourceWork& work,
                                 std::function<void(const SourceOutcome&)> done) {
    // Any running job is cancelled and joined first; the flag is cleared only afterwards, since
    // Stop leaves it set.
    Stop();
    m_cancel = false;
    m_worker = std::thread([this, work, done = std::move(done)] {
        const SourceOutcome outcome = RunSourceWork(m_strPath, work, &m_cancel, {}, {});
        // The result is posted to this object's thread; joining there first lets IsRunning turn
        // false before done runs.
        QMetaObject::invokeMethod(this, [this, done, outcome] {
            if (m_worker.joinable()) m_worker.join();
            done(outcome);
        });
    });
}

void CBackgroundSourceJob::Stop() {
    if (!m_worker.joinable()) return;
    m_cancel = true;
    m_worker.join();
}
