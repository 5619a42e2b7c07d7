#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "guide/guide_loader.h"

class CClientDBManager;
class CUserPrompt;
class QWidget;

// File → "Update Programme Guide": loads the guides the catalogue's playlists named (or a file
// the user chooses when they named none) on a worker thread with a connection of its own, behind
// a progress dialog that can cancel it; the window keeps answering meanwhile. The outcome is
// told in one message; a failed or cancelled load leaves the old guide as it was. While one
// load runs (its dialog shows "Cancelling..." after Cancel until it has ended), Update starts
// no other.
class CGuideUpdate {
public:
    // loaded: called after a new guide has been stored.
    CGuideUpdate(CClientDBManager& catalogue, CUserPrompt& prompt, std::function<void()> loaded);

    void Run(QWidget* window);

private:
    QStringList ChooseSources(QWidget* window);
    GuideLoadResult Load(QWidget* window, const QStringList& sources);

    CClientDBManager& m_catalogue;
    CUserPrompt& m_prompt;
    std::function<void()> m_loaded;
    bool m_running = false;
};
