#pragma once

#include <QString>

class CTransportBarDlg;
class CUserPrompt;
class QWidget;

// Plays a local media file or a typed stream address, outside the catalogue.
class CMediaOpener {
public:
    CMediaOpener(CTransportBarDlg& transport, CUserPrompt& prompt, QWidget* owner);

    // "Open...": asks for a media file and plays it; true when it was handed to playback.
    bool PlayLocalFile();
    // "Open URL...": asks for an address and plays it; true when it was handed to playback.
    bool PlayTypedURL();

    // A file plays in the player of its extension and is not recorded in the history.
    // True when it was handed to playback.
    bool PlayFile(const QString& path);
    // An address always plays in the Windows Media Player control and is recorded.
    bool PlayAddress(const QString& address);

private:
    CTransportBarDlg& m_transport;
    CUserPrompt& m_prompt;
    QWidget* m_owner;
};
