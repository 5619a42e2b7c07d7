#pragma once

#include <QWidget>

#include "playback/now_playing.h"

// What the player area shows for a stream without a picture (a radio) instead of a black
// rectangle: the station's name in large letters, the song (its artist above it) or the
// programme, and the guide's programme under a song.
class CSoundOnlyCard final : public QWidget {
public:
    explicit CSoundOnlyCard(QWidget* parent = nullptr);

    // Repaints only when what is on changed.
    void SetContent(const OnNow& now);
    const OnNow& Content() const { return m_now; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    OnNow m_now;
};
