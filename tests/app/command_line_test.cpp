/*
 * Checks, through fixed tables of cases, how a media path is typed and named and how a
 * command-line argument list is turned into a launch request or refused with an error message.
 * Each refused case must leave a non-empty error, and each refused delay must appear in that
 * message.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "app/command_line.h"
#include "app/media_file_type.h"
#include "support/test_environment.h"

// The expected numbers are taken as they stand: only lower-case extensions match a rule, so
// "Song.WMA" gets 0 while "Song.wma" gets 1, and a dot in a folder name ("/my.folder/file") does
// not count as an extension.
TEST(MediaFileType, ExtensionRuleIsCaseSensitiveAndTakesTheLastDot) {
    struct Case {
        const char* path;
        int type;
    };
    const Case cases[] = {
        {"/music/Song.wma", 1}, {"/music/Song.WMA", 0},    {"/a/clip.wmv", 1},
        {"/a/show.smil", 2},    {"/a/film.mpeg", 0},       {"/a/radio.ra", 2},
        {"/my.folder/file", 0}, {"/no/extension/here", 0}, {"/a/b.mp3", 1},
        {"/rec/FIP 2026-12-13 20-05.mka", 1},              {"/rec/TV 2026-12-13 20-05.mkv", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(PlayerTypeFromExtension(c.path), c.type) << c.path;
    // Both the folder and the last extension are dropped, but a dot inside a folder name ("v1.2")
    // does not cut the file name.
    EXPECT_EQ(MediaNameFromPath("/music/Song.wma"), "Song");
    EXPECT_EQ(MediaNameFromPath("/music/v1.2/Song"), "Song");
}

TEST(CommandLine, ClassifiesTheArgument) {
    const QString file = test_env::SandboxDir() + "/clip.wmv";
    // Creates an empty file so that one File case names a path that exists; "/missing/clip.wmv" is
    // expected to be a File too, so classification does not depend on the file existing.
    QFile(file).open(QIODevice::WriteOnly);
    struct Case {
        QString argument;
        LaunchRequest::Target target;
    };
    const Case cases[] = {
        {"ST0001", LaunchRequest::Target::Station},
        {"mms://media.example/tv", LaunchRequest::Target::Address},
        {"HTTP://radio.example/live", LaunchRequest::Target::Address},
        {file, LaunchRequest::Target::File},
        {"/missing/clip.wmv", LaunchRequest::Target::File},
    };
    for (const Case& c : cases) {
        QString error;
        const auto request = ParseCommandLine({c.argument}, &error);
        ASSERT_TRUE(request) << error.toStdString();
        EXPECT_EQ(request->target, c.target) << c.argument.toStdString();
        EXPECT_EQ(request->text, c.argument);
    }
}

TEST(CommandLine, FileUrlFromTheDesktopIsALocalFile) {
    QString error;
    const auto request = ParseCommandLine({"file:///home/me/My%20Clips/show.rm"}, &error);
    ASSERT_TRUE(request) << error.toStdString();
    EXPECT_EQ(request->target, LaunchRequest::Target::File);
    EXPECT_EQ(request->text, "/home/me/My Clips/show.rm");
}

TEST(CommandLine, ScreenshotOptionsAndErrors) {
    QString error;
    const auto request = ParseCommandLine({"--screenshot", "/tmp/x.png", "--after", "1.5"}, &error);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->target, LaunchRequest::Target::None);
    EXPECT_EQ(request->screenshotPath, "/tmp/x.png");
    // The delay is given in seconds and stored in milliseconds: 1.5 becomes 1500.
    EXPECT_EQ(request->screenshotAfterMs, 1500);

    EXPECT_FALSE(ParseCommandLine({"--after", "soon"}, &error));
    // Values the screenshot timer cannot wait for: refused, so the program cannot hang.
    for (const char* seconds : {"nan", "inf", "-inf", "1e10", "-1", "3600.5"}) {
        error.clear();
        EXPECT_FALSE(ParseCommandLine({"--screenshot", "x.png", "--after", seconds}, &error))
            << seconds;
        EXPECT_TRUE(error.contains(seconds)) << error.toStdString();
    }
    // 0 and 3600 are accepted while 3600.5 above is refused, so the accepted range is 0 to 3600
    // seconds, ends included.
    for (const auto& [seconds, ms] : {std::pair{"0", 0}, std::pair{"3600", 3600000}}) {
        const auto edge = ParseCommandLine({"--screenshot", "x.png", "--after", seconds}, &error);
        ASSERT_TRUE(edge) << seconds;
        EXPECT_EQ(edge->screenshotAfterMs, ms);
    }
    const QStringList malformed[] = {
        {"--bogus"},
        {"A1", "A2"},
        {"--screenshot"},
        {"--screenshot", ""},                  // no file to write
        {"--after", "1"},                      // a delay of nothing
        {"ST0001", "--after", "0"},            //
        {"--after", "1", "--screenshot", ""},  //
    };
    for (const QStringList& arguments : malformed) {
        error.clear();
        EXPECT_FALSE(ParseCommandLine(arguments, &error)) << arguments.join(' ').toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}
