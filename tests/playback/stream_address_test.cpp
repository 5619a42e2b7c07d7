/*
 * Checks the stream address helpers against tables of inputs. It covers which texts count as
 * online stream URLs or as local file paths, how a file URL becomes a path, how a player code
 * picks a player type, and how blanks are removed.
 */
#include <gtest/gtest.h>

#include "playback/stream_address.h"

// Online means an http, https, mms or rtsp scheme in any letter case. Local means a backslashed
// drive path, an absolute slash path or a file URL. UNC shares, forward-slash drive paths and
// relative paths are neither.
TEST(StreamAddress, OnlineAndLocalAddresses) {
    struct Case {
        const char* text;
        bool online;
        bool local;
    };
    const Case cases[] = {
        {"http://radio.example/live", true, false},
        {"HTTP://RADIO.EXAMPLE/LIVE", true, false},
        {"Mms://media.example/tv", true, false},
        {"rtsp://cam.example/a", true, false},
        {"https://radio.example/live", true, false},
        {"HTTPS://radio.example/live", true, false},
        {"httpx://radio.example/live", false, false},
        {"ftp://files.example/a.mp3", false, false},
        {"radio.example/live", false, false},
        {"C:\\Media\\clip.wmv", false, true},
        {"d:\\clip.rm", false, true},
        {"\\\\server\\share\\clip.wmv", false, false},
        {"C:/Media/clip.wmv", false, false},
        {"/home/anna/Videos/clip.wmv", false, true},
        {"file:///home/anna/clip.wmv", false, true},
        {"FILE:///home/anna/clip.wmv", false, true},
        {"//server/share/clip.wmv", false, false},
        {"Videos/clip.wmv", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsOnlineURL(c.text), c.online) << c.text;
        EXPECT_EQ(IsLocalPath(c.text), c.local) << c.text;
    }
}

TEST(StreamAddress, LocalFilePathDecodesFileUrls) {
    // Percent escapes in a file URL are decoded, while plain paths of either style pass through
    // unchanged.
    EXPECT_EQ(LocalFilePath("file:///home/anna/my%20clip.wmv"), "/home/anna/my clip.wmv");
    EXPECT_EQ(LocalFilePath("/home/anna/clip.wmv"), "/home/anna/clip.wmv");
    EXPECT_EQ(LocalFilePath("C:\\Media\\clip.wmv"), "C:\\Media\\clip.wmv");
}

TEST(StreamAddress, PlayerTypeFromCode) {
    EXPECT_EQ(PlayerTypeFromCode("PT2"), kPlayerWMP);
    EXPECT_EQ(PlayerTypeFromCode("pt2"), kPlayerWMP);
    EXPECT_EQ(PlayerTypeFromCode("PT1"), kPlayerReal);
    // Only PT2, in either letter case, picks the WMP player; an empty or unknown code falls back
    // to Real.
    EXPECT_EQ(PlayerTypeFromCode(""), kPlayerReal);
    EXPECT_EQ(PlayerTypeFromCode("PT9"), kPlayerReal);
}

TEST(StreamAddress, BlanksAreRemovedEverywhere) {
    EXPECT_EQ(WithoutBlanks(" http://a.example/my stream .asx "), "http://a.example/mystream.asx");
}
