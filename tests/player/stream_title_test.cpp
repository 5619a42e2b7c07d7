#include <gtest/gtest.h>

#include <QString>

#include "player/stream_title.h"

namespace {

struct TitleCase {
    const char* what;
    QByteArray raw;
    QString shown;
};

TEST(StreamTitle, IsCleanedForOneLineOfText) {
    const QString longTitle = QString(kMaxStreamTitleLength - 1, QLatin1Char('a')) + QChar(0x2026);
    const TitleCase cases[] = {
        {"plain", "Artist - Title", "Artist - Title"},
        {"control characters and line breaks", "Artist\r\n-\tTitle\x07\x1b", "Artist - Title"},
        {"blanks around and between", "  Artist   -  Title  ", "Artist - Title"},
        {"invalid UTF-8", "Caf\xc3 \xff" "Bar", QStringLiteral("Caf\uFFFD \uFFFDBar")},
        {"UTF-8 kept", "Zo\xc3\xab - \xe2\x99\xab", QStringLiteral("Zo\u00EB - \u266B")},
        {"64 KB long", QByteArray(65536, 'a'), longTitle},
        {"nothing", "", ""},
    };
    for (const TitleCase& c : cases)
        EXPECT_EQ(CleanStreamTitle(c.raw.constData()), c.shown) << c.what;
    EXPECT_EQ(CleanStreamTitle(nullptr), QString());
}

}  // namespace
