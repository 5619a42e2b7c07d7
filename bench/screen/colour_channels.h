#pragma once

#include <QRgb>
#include <QString>

#include "support/folder_server.h"

// Two HLS films, each a solid colour, made by ffmpeg and served over HTTP on 127.0.0.1 (a
// server of their own, on a port the system picks), as two channels of a provider.
class CColourChannels {
public:
    static constexpr QRgb kColours[2] = {0x0000C0, 0x00C000};  // blue, green

    // Makes the films in `folder` and starts serving it; false (with Error()) when it fails.
    bool Start(const QString& folder);
    const QString& Error() const { return m_error; }
    // The address of channel 0 or 1.
    QString Url(int channel) const;

private:
    bool MakeFilm(const QString& folder, int channel);

    CFolderServer m_server;
    QString m_error;
};
