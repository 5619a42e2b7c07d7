// The catalogue tool's source commands as a user types them, the playlist served on 127.0.0.1
// (the tool runs as its own process while this test's event loop answers it).
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QProcess>

#include "support/http_test_server.h"
#include "support/catalogue_fixture.h"

namespace {

// The result of one run of the tool; exitCode stays -1 when the process did not exit normally (a
// crash, for instance).
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Waits in a QEventLoop rather than in waitForFinished: a blocking wait would keep this thread's
// event loop, which answers the tool's HTTP requests, from running, and the tool would wait on a
// server that never replies.
ToolRun RunTool(const QStringList& arguments) {
    QProcess process;
    QEventLoop loop;
    // Connected before start so that a tool ending at once still quits the loop.
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    process.start(QStringLiteral(ZENTAVO_CATALOGUE_TOOL), arguments);
    // The loop runs only when the process started; a failed start emits no finished signal, and
    // the loop would never quit.
    if (process.waitForStarted()) loop.exec();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Two stations, the first with a tvg-id and the second without one.
const QByteArray kList =
    "#EXTM3U\n#EXTINF:-1 tvg-id=\"one.tv\",One\nhttp://tv.example/one\n"
    "#EXTINF:-1,Two\nhttp://tv.example/two\n";

TEST(SourcesTool, AddListRefreshAndRemoveASource) {
    CHttpTestServer server;
    ASSERT_TRUE(server.Start());
    CTempCatalogue catalogue;
    catalogue.FillSample();
    const QString cat = catalogue.Path();
    server.Answer("/tv.m3u", 200, kList);

    ToolRun run = RunTool({"add-source", cat, "Home", server.Url("/tv.m3u"), "--guide",
                           "http://127.0.0.1:1/none.xml"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(
        run.out.startsWith("Playlist \"Home\" added: 2 stations (2 new, 0 already in the "
                           "catalogue).\nnew stations: 2\n"))
        << run.out.toStdString();
    EXPECT_TRUE(run.err.contains("none.xml")) << "the guide that failed is told";

    run = RunTool({"sources", cat});
    EXPECT_EQ(run.exitCode, 0);
    // The listing is tab-separated: a header line, one line per source, and an indented line for
    // its guide.
    const QStringList lines = run.out.split('\n');
    EXPECT_EQ(lines.value(0),
              "Name\tAddress\tFormat\tStations\tRefreshHours\tLastRefresh\tLastResult");
    // The refresh interval is expected to be 24 hours when add-source is given none.
    EXPECT_TRUE(lines.value(1).startsWith("Home\t" + server.Url("/tv.m3u") + "\tm3u\t2\t24\t"));
    EXPECT_EQ(lines.value(2), "\tguide: http://127.0.0.1:1/none.xml");

    // The served list gains a third entry; the refresh names the source in lower case and still
    // expects to reach "Home".
    server.Answer("/tv.m3u", 200, kList + "#EXTINF:-1,Three\nhttp://tv.example/three\n");
    run = RunTool({"refresh", cat, "home"});
    EXPECT_TRUE(
        run.out.startsWith("Playlist \"Home\": 1 new, 0 updated, 0 gone (hidden), 2 unchanged.\n"))
        << run.out.toStdString() << run.err.toStdString();

    server.Answer("/tv.m3u", 404, "");
    // With no name given, every source is refreshed; a 404 gives exit code 1 and an unchanged
    // catalogue.
    run = RunTool({"refresh", cat});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err.trimmed(),
              "Playlist \"Home\": the server answered HTTP 404. Nothing was changed.");
    EXPECT_EQ(RunTool({"refresh", cat, "Other"}).err.trimmed(), "no playlist is named \"Other\"");

    run = RunTool({"remove-source", cat, "Home"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Three stations are hidden: the two from the add and the one the refresh brought.
    EXPECT_EQ(run.out.trimmed(), "Playlist \"Home\" removed: 3 stations hidden.");
    // Only the header line is left, so the output holds one line break.
    EXPECT_EQ(RunTool({"sources", cat}).out.count('\n'), 1);
    // Exit code 2 stands for wrong usage, here a missing catalogue and source.
    EXPECT_EQ(RunTool({"add-source", cat}).exitCode, 2) << "usage";
}

TEST(SourcesTool, ImportTakesAnAddressAndRefusesAWebPageNamingIt) {
    CHttpTestServer server;
    ASSERT_TRUE(server.Start());
    CTempCatalogue catalogue;
    catalogue.FillSample();
    server.Answer("/tv.m3u", 200, kList);
    // Answered with status 200, so only the HTML content and its Content-Type tell it apart from a
    // playlist.
    server.Answer("/login", 200, "<html><body>Sign in</body></html>",
                  "Content-Type: text/html\r\n");
    ToolRun run = RunTool({"import-m3u", catalogue.Path(), server.Url("/tv.m3u")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith("stations added: 2\n")) << run.out.toStdString();
    run = RunTool({"import-m3u", catalogue.Path(), server.Url("/login")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err.trimmed(), server.Url("/login") +
                                     ": the address answered with a web page, not a playlist "
                                     "(a login or error page?)");
}

}  // namespace
