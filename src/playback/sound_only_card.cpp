#include "playback/sound_only_card.h"

#include <QPainter>

#include <algorithm>

namespace {

const QColor kBackground(0x14, 0x1c, 0x2c);
const QColor kStationColour(0xf0, 0xf0, 0xf0);
const QColor kSongColour(0xff, 0xd8, 0x60);
const QColor kMoreColour(0xa8, 0xb4, 0xc8);
constexpr int kMargin = 16;

// One block of text, wrapped to the width and never taller than maxLines lines; returns the
// height it took.
int DrawBlock(QPainter& painter, const QString& text, int top, int pointSize, bool bold,
              const QColor& colour, int maxLines) {
    if (text.isEmpty()) return 0;
    QFont font = painter.font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    painter.setFont(font);
    painter.setPen(colour);
    const QFontMetrics metrics(font);
    const int width = painter.device()->width() - 2 * kMargin;
    const QRect room(kMargin, top, width, metrics.lineSpacing() * maxLines);
    const QRect used = metrics.boundingRect(room, Qt::AlignHCenter | Qt::TextWordWrap, text);
    painter.drawText(room, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
    return std::min(used.height(), room.height()) + metrics.lineSpacing() / 2;
}

}  // namespace

CSoundOnlyCard::CSoundOnlyCard(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Clicks and double-clicks go on to the player underneath, as on its picture.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CSoundOnlyCard::SetContent(const OnNow& now) {
    if (now.station == m_now.station && now.streamTitle == m_now.streamTitle &&
        now.programme == m_now.programme)
        return;
    m_now = now;
    setAccessibleName(now.station);
    setAccessibleDescription(now.Text());
    update();
}

void CSoundOnlyCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // A song under the station; the programme under the song when the guide knows one.
    const QString programme = m_now.streamTitle.isEmpty() ? QString() : m_now.programme;
    int top = height() / 5;
    top += DrawBlock(painter, m_now.station, top, 20, true, kStationColour, 2);
    top += DrawBlock(painter, m_now.Artist(), top, 13, false, kMoreColour, 1);
    top += DrawBlock(painter, m_now.Title(), top, 16, true, kSongColour, 3);
    DrawBlock(painter, programme, top, 12, false, kMoreColour, 2);
}
