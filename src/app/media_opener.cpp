/*
 * Turns a chosen file or typed address into a playback request on the transport bar. The two
 * dialog entry points only collect input and hand it to PlayFile or PlayAddress. Those check it,
 * tell the user through the prompt when it is unusable, and make sure the needed player exists
 * before playback starts. Each returns false on cancel or failure.
 */
#include "app/media_opener.h"

#include <QFileDialog>
#include <QFileInfo>

#include "app/app_texts.h"
#include "app/media_file_type.h"
#include "app/open_url_dlg.h"
#include "platform/user_prompt.h"
#include "playback/playback_texts.h"
#include "playback/stream_address.h"
#include "playback/transport_bar_dlg.h"

CMediaOpener::CMediaOpener(CTransportBarDlg& transport, CUserPrompt& prompt, QWidget* owner)
    : m_transport(transport), m_prompt(prompt), m_owner(owner) {}

bool CMediaOpener::PlayLocalFile() {
    QFileDialog dialog(m_owner);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(FileDialogFilters(QString::fromLatin1(kMediaFileFilter)));
    // Cancel, or an accepted dialog with no file, returns false without a message.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    return PlayFile(dialog.selectedFiles().constFirst());
}

bool CMediaOpener::PlayTypedURL() {
    COpenURLDlg dialog(m_prompt, m_owner);
    if (dialog.exec() != QDialog::Accepted) return false;
    return PlayAddress(dialog.GetURL());
}

bool CMediaOpener::PlayFile(const QString& path) {
    // A relative path is resolved against the current directory before the check, so playback gets
    // a full path; the message still shows the path as given.
    const QString fullPath = QFileInfo(path).absoluteFilePath();
    if (!QFileInfo(fullPath).isFile()) {
        m_prompt.Tell(m_owner, kMsgLocalFileMissingPrefix + path + kMsgLocalFileMissingSuffix);
        return false;
    }
    const int playerType = PlayerTypeFromExtension(fullPath);
    if (playerType == kPlayerNone) {
        m_prompt.Tell(m_owner, kMsgUnsupportedMedia);
        return false;
    }
    // When EnsurePlayer refuses, this returns false and adds no message of its own.
    if (!m_transport.EnsurePlayer(playerType)) return false;
    // The shown name comes from MediaNameFromPath, for example "Song" for ".../Song.wma".
    m_transport.StartPlayback(fullPath, MediaNameFromPath(fullPath), fullPath, playerType, true);
    return true;
}

bool CMediaOpener::PlayAddress(const QString& address) {
    // Only the empty string is refused here; blanks or a malformed address go on to the transport
    // bar.
    if (address.isEmpty()) {
        m_prompt.Tell(m_owner, kMsgEnterValidAddress);
        return false;
    }
    if (!m_transport.EnsurePlayer(kPlayerWMP)) return false;
    m_transport.PlayAddress(address);
    return true;
}
