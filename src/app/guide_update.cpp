/*
 * Runs one programme-guide load for the user. Run turns away a second load while m_running is set;
 * ChooseSources takes the addresses stored in the catalogue, or else one file picked in a dialog;
 * Load does the work. Load opens a second database connection on a worker thread and spins a local
 * event loop, so the window keeps handling events behind a window-modal progress dialog that shows
 * progress and offers Cancel. Progress and cancelling cross threads only through queued calls and
 * one shared atomic flag, and the outcome is told in a single message.
 */
#include "app/guide_update.h"

#include <QEventLoop>
#include <QFileDialog>
#include <QMetaObject>
#include <QPointer>
#include <QProgressDialog>

#include <atomic>
#include <thread>

#include "catalogue/catalogue_settings.h"
#include "catalogue/client_db_manager.h"
#include "catalogue/dao_database.h"
#include "catalogue/dao_exception.h"
#include "guide/guide_keys.h"
#include "platform/user_prompt.h"

namespace {

const QString kOpenTitle = QStringLiteral("Open Programme Guide");
const QString kOpenFilter =
    QStringLiteral("XMLTV programme guides (*.xml *.xml.gz *.gz);;All Files (*)");
const QString kProgressText = QStringLiteral("Loading the programme guide...");
const QString kCancelText = QStringLiteral("Cancel");
const QString kCancellingText = QStringLiteral("Cancelling...");
const QString kBusyText = QStringLiteral("A programme guide is being loaded already.");
const QString kUnchangedText = QStringLiteral(" The guide is as it was.");
// Progress is scaled to this many steps whatever the size of the load.
constexpr int kProgressSteps = 1000;

}  // namespace

CGuideUpdate::CGuideUpdate(CClientDBManager& catalogue, CUserPrompt& prompt,
                           std::function<void()> loaded)
    : m_catalogue(catalogue), m_prompt(prompt), m_loaded(std::move(loaded)) {}

void CGuideUpdate::Run(QWidget* window) {
    // Load's nested event loop lets a menu click reach Run again during a load; the flag turns it
    // away.
    if (m_running) {
        m_prompt.Tell(window, kBusyText, PromptIcon::Information);
        return;
    }
    const QStringList sources = ChooseSources(window);
    // Empty means no stored addresses and a cancelled file dialog: nothing is loaded and nothing
    // is said.
    if (sources.isEmpty()) return;
    m_running = true;
    const GuideLoadResult result = Load(window, sources);
    m_running = false;
    // The callback runs only after a successful load, before the message is shown.
    if (result.Ok() && m_loaded) m_loaded();
    // The loader's message says what was loaded, or why nothing changed.
    const PromptIcon icon = result.Ok() ? PromptIcon::Information
                            : result.outcome == GuideLoadResult::Outcome::Failed
                                ? PromptIcon::Warning
                                : PromptIcon::None;
    m_prompt.Tell(window, result.message, icon);
}

QStringList CGuideUpdate::ChooseSources(QWidget* window) {
    QStringList sources;
    try {
        sources = GuideSourceAddresses(m_catalogue.Database());
    } catch (const CDaoException&) {
        // An unreadable list of addresses: the user names a file instead.
    }
    // Stored addresses win; the file dialog is only the fallback.
    if (!sources.isEmpty()) return sources;
    const QString file = QFileDialog::getOpenFileName(window, kOpenTitle, QString(), kOpenFilter);
    return file.isEmpty() ? QStringList() : QStringList{file};
}

GuideLoadResult CGuideUpdate::Load(QWidget* window, const QStringList& sources) {
    QProgressDialog progress(kProgressText, kCancelText, 0, kProgressSteps, window);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    // Without this the dialog would reset and hide on reaching its maximum; it stays up until Load
    // returns and destroys it.
    progress.setAutoReset(false);
    progress.setValue(0);
    std::atomic<bool> cancel{false};
    // The dialog hides itself on Cancel; it stays up, saying so, until the load has ended.
    QObject::connect(&progress, &QProgressDialog::canceled, &progress, [&cancel, &progress] {
        cancel = true;
        // Queued so that it runs after the dialog has finished hiding itself; the range 0,0 shows
        // a busy bar.
        QMetaObject::invokeMethod(
            &progress,
            [&progress] {
                progress.setLabelText(kCancellingText);
                progress.setRange(0, 0);
                progress.show();
            },
            Qt::QueuedConnection);
    });

    QEventLoop loop;
    GuideLoadResult result;
    const QString path = m_catalogue.Path();
    // Lets the queued progress calls find the dialog gone once Load has returned.
    QPointer<QProgressDialog> shown(&progress);
    // The references it captures stay valid because join comes before Load returns.
    std::thread worker([&, path] {
        CDaoDatabase db;
        try {
            // A connection of its own, since this work runs off the GUI thread.
            db.Open(path, false, false, CatalogueConnectText(CataloguePassword()));
            CGuideLoader loader(db);
            loader.SetCancelFlag(&cancel);
            loader.SetProgress([shown, &cancel](const QString& what, qint64 done, qint64 total) {
                QMetaObject::invokeMethod(shown, [shown, &cancel, what, done, total] {
                    // Once cancel is set, updates stop, so the "Cancelling..." busy state is not
                    // overwritten.
                    if (!shown || cancel) return;
                    shown->setLabelText(what);
                    shown->setMaximum(total > 0 ? kProgressSteps : 0);  // 0: busy, no end known
                    // For example, 3 done of 12 gives 3 * 1000 / 12 = 250.
                    if (total > 0) shown->setValue(static_cast<int>(done * kProgressSteps / total));
                });
            });
            result = loader.Load(sources);
        } catch (const CDaoException& error) {
            result.outcome = GuideLoadResult::Outcome::Failed;
            result.message = path + QLatin1String(": ") + error.Description() + kUnchangedText;
        }
        // Queued to the GUI thread: if the worker ends before exec starts, the quit waits in the
        // queue and still ends the loop.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    // Joining makes the worker's writes to result complete before it is returned.
    worker.join();
    return result;
}
