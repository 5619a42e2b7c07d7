/*
 * Runs the catalogue tool as a child process on a temporary catalogue. SetUp imports a one-station
 * playlist and builds a guide whose two programmes are timed from the current clock, so "On Now"
 * is on air whenever the test runs. Each test then feeds import-xmltv a guide from a gzip file, a
 * local HTTP server or a series of failing sources. It checks the exit code and the exact stdout
 * or stderr, and reads the present title back through CGuideLookup.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QSignalSpy>

#include "catalogue/catalogue_settings.h"
#include "catalogue/dao_database.h"
#include "guide/guide_lookup.h"
#include "guide_test_data.h"
#include "support/catalogue_fixture.h"
#include "support/http_test_server.h"

// `zentavo-catalogue import-xmltv` as a user runs it, after `import-m3u` gave the stations
// their tvg-ids; guides from files and from an HTTP server on 127.0.0.1.
namespace {

struct ToolRun {
    // Stays -1 when the tool did not exit normally, so a crash never matches an expected code of 0
    // or 1.
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the tool while this thread's event loop goes on (the test server answers on it).
ToolRun RunTool(const QStringList& arguments) {
    QProcess process;
    // The spy's wait runs this thread's event loop until finished fires or 60 s pass.
    QSignalSpy finished(&process, &QProcess::finished);
    process.start(QStringLiteral(ZENTAVO_CATALOGUE_TOOL), arguments);
    EXPECT_TRUE(finished.wait(60000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// An XMLTV time `minutes` from now.
QByteArray FromNow(int minutes) {
    // The "+0000" suffix states the offset explicitly; for example, -30 gives a start half an hour
    // before now.
    return QDateTime::currentDateTimeUtc()
        .addSecs(minutes * 60)
        .toString("yyyyMMddHHmmss +0000")
        .toLatin1();
}

class GuideToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tvg-id "alpha.tv" is what ties the guide's channel below to the imported station;
        // NowOnAlpha asks for that station as ZT0001.
        const QString playlist = WriteGuideFile(Path("tv.m3u"),
                                                "#EXTM3U x-tvg-url=\"http://epg.example/g.xml\"\n"
                                                "#EXTINF:-1 tvg-id=\"alpha.tv\",Alpha TV\n"
                                                "http://tv.example/alpha.m3u8\n");
        ASSERT_EQ(RunTool({"import-m3u", m_catalogue.Path(), playlist}).exitCode, 0);
        // One programme spans now, from 30 minutes back to 30 minutes ahead, and the next starts
        // where it stops, giving the "2 programmes of 1 channel" the first test expects.
        m_guide = GuideXml(ChannelXml("alpha.tv", "Alpha") +
                           ProgrammeXml("alpha.tv", FromNow(-30), FromNow(30), "On Now") +
                           ProgrammeXml("alpha.tv", FromNow(30), FromNow(90), "Up Next"));
    }

    QString Path(const char* name) const { return QDir(m_catalogue.Dir()).filePath(name); }

    QString NowOnAlpha() {
        CDaoDatabase db;
        db.Open(m_catalogue.Path(), false, true, CatalogueConnectText(CataloguePassword()));
        const GuideNowNext nowNext =
            CGuideLookup(db).NowNext("ZT0001", QDateTime::currentDateTimeUtc());
        // Empty when nothing is on, so a failed import shows up as a title mismatch.
        return nowNext.now ? nowNext.now->title : QString();
    }

    CTempCatalogue m_catalogue;
    QByteArray m_guide;
};

TEST_F(GuideToolTest, LoadsAGzipFileAndPrintsWhatItKept) {
    const QString guide = WriteGuideFile(Path("guide.xml.gz"), m_guide, true);
    const ToolRun run = RunTool({"import-xmltv", m_catalogue.Path(), guide});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "Loaded 2 programmes of 1 channel from 1 source.\n");
    EXPECT_EQ(NowOnAlpha(), "On Now");
}

TEST_F(GuideToolTest, FetchesAGuideOverHttp) {
    CHttpTestServer server;
    ASSERT_TRUE(server.Start());
    server.Answer(CHttpTestServer::kAnyPath, 200, m_guide);
    const ToolRun run = RunTool({"import-xmltv", m_catalogue.Path(), server.Url() + "/g.xml"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(NowOnAlpha(), "On Now");
    EXPECT_EQ(server.Paths(), QStringList({"/g.xml"}));
}

// Each failure names its source and what went wrong, exits with 1 and keeps the old guide.
TEST_F(GuideToolTest, FailuresAreReportedAndTheOldGuideStays) {
    // A good import runs first, so there is a guide that the failing runs must leave alone; its
    // catalogue bytes are kept in before.
    ASSERT_EQ(RunTool({"import-xmltv", m_catalogue.Path(), WriteGuideFile(Path("g.xml"), m_guide)})
                  .exitCode,
              0);
    const QByteArray before = FileBytes(m_catalogue.Path());
    CHttpTestServer server;
    ASSERT_TRUE(server.Start());
    const QString url = server.Url() + "/g.xml";
    const QString broken = WriteGuideFile(Path("broken.xml"), "<tv>\n<channel id='a'>\n</tv>\n");
    const QString kKept = " The guide is as it was.";
    struct Case {
        std::function<void()> serve;
        QString source;
        QString message;
    };
    const Case cases[] = {
        {[&] { server.Answer(CHttpTestServer::kAnyPath, 404, "gone"); }, url, url + ": the server answered HTTP 404." + kKept},
        {[&] { server.ResetAfter(CHttpTestServer::kAnyPath, "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n<tv>"); }, url,
         url + ": the server closed or reset the connection before the end." + kKept},
        {[&] { server.StaySilent(CHttpTestServer::kAnyPath); }, url, url + ": no answer for 1 s (timed out)." + kKept},
        {[] {}, broken, broken + ": line 3: </tv> does not close <channel>." + kKept},
        {[] {}, Path("none.xml"), Path("none.xml") + ": no such file." + kKept},
        {[] {}, WriteGuideFile(Path("others.xml"), GuideXml(ChannelXml("zeta.tv", "Zeta"))),
         "Nothing in this guide belongs to your stations; the guide is as it was. Its channels "
         "include \"zeta.tv\"."},
    };
    for (const Case& c : cases) {
        c.serve();
        // With a one-second timeout, the silent server's case fails quickly and its message reads
        // "1 s".
        const ToolRun run = RunTool({"import-xmltv", "--timeout=1", m_catalogue.Path(), c.source});
        EXPECT_EQ(run.exitCode, 1) << c.source.toStdString();
        EXPECT_EQ(run.err, c.message + "\n");
    }
    // After all six failures, the catalogue file is byte for byte what it was after the good
    // import.
    EXPECT_EQ(FileBytes(m_catalogue.Path()), before);
    EXPECT_EQ(NowOnAlpha(), "On Now");
}

}  // namespace
