#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <thread>

#include "sources/source_updater.h"

class CUserPrompt;
class QWidget;

// What a job does on its worker thread with an updater on a catalogue connection of its own;
// `confirm` asks the user (empty in the background).
using SourceWork = std::function<SourceOutcome(CSourceUpdater& updater,
                                               const CSourceUpdater::ConfirmLoss& confirm)>;

// Runs a job the user started behind a progress dialog whose Cancel changes nothing; the window
// keeps answering meanwhile. A question the job asks (a refresh that would hide more than half)
// is asked on the window's thread. After a job that changed the catalogue, the sources' guides
// are loaded too, by the guide loader.
SourceOutcome RunSourceJob(QWidget* window, CUserPrompt& prompt, const QString& cataloguePath,
                           const QString& label, const SourceWork& work);

// Runs one job at a time in the background; `done` is called on the owner's thread. Nothing is
// asked: a refresh that would hide more than half is skipped and reported.
class CBackgroundSourceJob final : public QObject {
    Q_OBJECT

public:
    explicit CBackgroundSourceJob(QString cataloguePath) : m_strPath(std::move(cataloguePath)) {}
    ~CBackgroundSourceJob() override;

    bool IsRunning() const { return m_worker.joinable(); }
    void Start(const SourceWork& work, std::function<void(const SourceOutcome&)> done);
    // Cancels a job under way and waits for its end (it changes nothing then).
    void Stop();

private:
    QString m_strPath;
    std::thread m_worker;
    std::atomic<bool> m_cancel{false};
};

// Opens the catalogue on this thread, runs the work, and loads the guides after a change.
SourceOutcome RunSourceWork(const QString& cataloguePath, const SourceWork& work,
                            const std::atomic<bool>* cancel,
                            const CSourceUpdater::Progress& progress,
                            const CSourceUpdater::ConfirmLoss& confirm);
