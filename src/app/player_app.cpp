#include "app/player_app.h"

#include <clocale>
#include <cstdio>

#include <QDBusConnection>
#include <QDialog>

#include "app/command_line.h"
#include "app/main_dlg.h"
#include "app/main_window_media_target.h"
#include "catalogue/catalogue_settings.h"
#include "desktop/mpris_service.h"
#include "desktop/song_notifier.h"
#include "platform/app_identity.h"
#include "platform/launcher.h"
#include "platform/quit_signals.h"
#include "platform/user_prompt.h"
#include "playback/transport_bar_dlg.h"
#include "settings/app_settings.h"

namespace {

constexpr char kUsage[] =
    "usage: zentavo [CODE | URL | FILE] [--screenshot FILE.png [--after SECONDS]]\n"
    "  CODE  a station code of the catalogue\n"
    "  URL   a stream address, such as http://host/stream\n"
    "  FILE  a local media file\n";

// Ends the program as the close box does, once the boxes open over the window are closed
// (each answered as its Cancel or close box would), so that no nested loop holds it up.
void EndInOrder(QWidget& window) {
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        if (modal->isVisible()) break;  // it refused: the window's own close still runs
    }
    window.close();
}

}  // namespace

CPlayerApp::CPlayerApp(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(kAppName);
    setDesktopFileName(QString::fromLatin1(kDesktopFileName));
    std::setlocale(LC_NUMERIC, "C");  // the media engine needs C number formats
}

int CPlayerApp::InitInstance() {
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    if (arguments.contains(QLatin1String("--help"))) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    QString error;
    const auto request = ParseCommandLine(arguments, &error);
    if (!request) {
        std::fprintf(stderr, "zentavo: %s\n%s", qPrintable(error), kUsage);
        return 2;
    }
    // Logging out, a shutdown or `kill` end the program in order: recordings complete.
    CQuitSignals quitSignals;
    CMessageBoxPrompt messageBoxes;
    CDivertablePrompt prompt(messageBoxes);
    CDesktopLauncher launcher;
    CMainDlg mainWindow(prompt, launcher, DefaultCataloguePath());
    mainWindow.SetLaunchRequest(*request);
    connect(&quitSignals, &CQuitSignals::QuitRequested, &mainWindow,
            [&mainWindow] { EndInOrder(mainWindow); });
    CMainWindowMediaTarget mediaTarget(mainWindow, prompt);
    CMprisService mediaControl(mediaTarget, QDBusConnection::sessionBus());
    mediaControl.Register();  // without a session bus the program runs as before
    CSongNotifier songNotices(mediaTarget, QDBusConnection::sessionBus(),
                              [&mainWindow] { return mainWindow.Settings().GetSongNotices(); });
    connect(mainWindow.TransportBar(), &CTransportBarDlg::FailureNoticed, &songNotices,
            &CSongNotifier::NoticeFailure);
    mainWindow.Run();
    return mainWindow.ScreenshotFailed() ? 1 : 0;
}
