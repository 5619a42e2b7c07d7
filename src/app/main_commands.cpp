/*
 * Turns menu command ids into calls on the services handed in at construction. It also keeps the
 * always-on-top state of the window, the menu's check mark and the saved setting in step.
 */
#include "app/main_commands.h"

#include <QGuiApplication>
#include <QWidget>

#include "app/about_dlg.h"
#include "app/app_texts.h"
#include "app/guide_update.h"
#include "app/main_menu.h"
#include "app/media_opener.h"
#include "app/options_dlg.h"
#include "platform/user_prompt.h"
#include "platform/window_on_top.h"
#include "playback/transport_bar_dlg.h"
#include "settings/app_settings.h"
#include "sources/playlist_sources.h"
#include "update/live_update.h"

CMainCommands::CMainCommands(QWidget& window, CMainMenu& menu, const Services& services)
    : m_window(window), m_menu(menu), m_services(services) {}

void CMainCommands::Execute(int id) {
    CAppSettings& settings = m_services.settings;
    // An id not listed falls to default and does nothing.
    switch (id) {
        case kCmdOpenFile:
            m_services.opener.PlayLocalFile();
            break;
        case kCmdOpenUrl:
            m_services.opener.PlayTypedURL();
            break;
        case kCmdRealDownload:
            settings.OpenRealDownload();
            break;
        case kCmdWmpDownload:
            settings.OpenWmpDownload();
            break;
        case kCmdRecord:
            m_services.transport.ToggleRecording();
            break;
        case kCmdAddPlaylist:
            m_services.sources.AddPlaylist(&m_window);
            break;
        case kCmdPlaylists:
            m_services.sources.ShowPlaylists(&m_window);
            break;
        case kCmdTvGuide:
            m_services.showTvGuide();
            break;
        case kCmdUpdateGuide:
            // Run itself refuses a second load while one is under way.
            m_services.guideUpdate.Run(&m_window);
            break;
        case kCmdMenuLiveUpdate:
            m_services.update.CheckForUpdate(&m_window);
            break;
        case kCmdAlwaysOnTop:
            ToggleOnTop();
            break;
        case kCmdExit:
            m_window.close();  // exactly as the close box
            break;
        case kCmdHelpContents:
            settings.OpenLocalHelp();
            break;
        case kCmdWebsite:
            settings.OpenProductWebsite();
            break;
        case kCmdAbout: {
            // exec blocks until the dialog closes; the dialog is destroyed when this block ends.
            CAboutDlg about(m_services.prompt, m_services.launcher, &m_window);
            about.exec();
            break;
        }
        case kCmdOptions: {
            COptionsDlg options(settings, &m_window);
            options.exec();
            break;
        }
        default:
            break;
    }
}

void CMainCommands::ToggleOnTop() {
    // The new state is the opposite of the saved setting, not of the window's current flags.
    const bool on = !m_services.settings.GetOnTop();
    // Ticking it where it cannot work would mislead: the user is told instead.
    if (on && !WindowSystemAllowsOnTop(QGuiApplication::platformName())) {
        m_services.prompt.Tell(&m_window, QString::fromLatin1(kMsgOnTopNotAllowed));
        return;
    }
    // When the platform refuses, neither the setting nor the check mark changes, so the next
    // toggle tries to turn it on again.
    ShowOnTop(on);
    m_services.settings.SetOnTop(on);
}

void CMainCommands::ShowOnTop(bool on) {
    // It saves nothing, so the player screen's own on-top handler can make the menu follow it
    // through this method.
    PlaceWindowOnTop(&m_window, on);
    m_menu.SetOnTopChecked(on);
}
