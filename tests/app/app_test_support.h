#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <cstdint>
#include <functional>

#include "app/main_dlg.h"
#include "mychannels/channels_list_dlg.h"
#include "platform/machine_store.h"

namespace app_test {

// Started: the window enabled and the channels list, which fills in after it, complete.
inline bool WaitForStart(const CMainDlg& window) {
    return QTest::qWaitFor(
        [&] { return window.IsStarted() && !window.ChannelsPanel()->IsListFillPending(); }, 20000);
}

// Writes the "ontop" setting into the test's machine store.
inline void StoreOnTop(std::uint32_t value) {
    CMachineStore store;
    auto key = store.CreateKey("SOFTWARE\\Quorvane\\Zentavo");
    if (key) key->SetDword("ontop", value);
}

// Acts on the next modal dialog of type Dialog as soon as it is up (the code that opens it
// is blocked in its exec()).
template <typename Dialog>
void WhenModal(std::function<void(Dialog*)> act) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        act(dialog);
    });
    poll->start();
}

}  // namespace app_test
