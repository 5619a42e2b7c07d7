// Adding, refreshing and removing a source on a real catalogue file, its playlist read from a
// file or served on 127.0.0.1: codes kept, changes taken, gone stations hidden, and every
// failure told once with nothing changed.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "catalogue/catalogue_settings.h"
#include "catalogue/dao_database.h"
#include "catalogue/dao_recordset.h"
#include "support/http_test_server.h"
#include "sources/source_updater.h"
#include "support/catalogue_fixture.h"

namespace {

// Empty tvg-id and group values leave their attributes out. For example, ("Gamma", url) gives
// "#EXTINF:-1,Gamma", while ("Alpha", url, "alpha.tv", "News") gives `#EXTINF:-1 tvg-id="alpha.tv"
// group-title="News",Alpha`.
QByteArray Entry(const QString& name, const QString& address, const QString& tvgId = {},
                 const QString& group = {}) {
    QString attributes;
    if (!tvgId.isEmpty()) attributes += QStringLiteral(" tvg-id=\"%1\"").arg(tvgId);
    if (!group.isEmpty()) attributes += QStringLiteral(" group-title=\"%1\"").arg(group);
    return QStringLiteral("#EXTINF:-1%1,%2\n%3\n").arg(attributes, name, address).toUtf8();
}

// Four stations, with Gamma the only one lacking a tvg-id. The header's x-tvg-url becomes the
// source's guide address when Add is given none.
const QByteArray kFirst = "#EXTM3U x-tvg-url=\"http://guide.example/a.xml\"\n" +
                          Entry("Alpha", "http://tv.example/alpha", "alpha.tv", "News") +
                          Entry("Beta", "http://tv.example/beta", "beta.tv") +
                          Entry("Gamma", "http://tv.example/gamma") +
                          Entry("Delta", "http://tv.example/delta", "delta.tv");
// Beta renamed and moved (same tvg-id), Gamma gone, Epsilon new, Alpha's group changed.
const QByteArray kSecond = "#EXTM3U\n" +
                           Entry("Alpha", "http://tv.example/alpha", "alpha.tv", "Sport") +
                           Entry("Beta HD", "http://cdn.example/beta", "beta.tv") +
                           Entry("Delta", "http://tv.example/delta", "delta.tv") +
                           Entry("Epsilon", "http://tv.example/epsilon");

// m_updater is declared after m_db, so m_db already exists when the updater is built on it.
class SourceRefreshTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_server.Start());
        m_catalogue.FillSample();
        m_db.Open(m_catalogue.Path(), false, false, CatalogueConnectText(CataloguePassword()));
        // 1024 × 1024 bytes is the 1 MiB that the "larger than 1 MiB" reasons report.
        m_updater.SetDownloadLimits(2000, 1024 * 1024);
    }

    QString Serve(const QByteArray& playlist) {
        // Each call replaces the answer at /list.m3u, so a source stored with this address gets
        // the new list on its next refresh.
        m_server.Answer("/list.m3u", 200, playlist, "Content-Type: audio/x-mpegurl\r\n");
        return m_server.Url("/list.m3u");
    }

    SourceRecord Source(const QString& name = "My TV") {
        // Gives an empty record when no source has the name, so tests can read fields without
        // checking the optional.
        return CSourceStore(m_db).Find(name).value_or(SourceRecord{});
    }

    // One row per line, fields joined by "|".
    QStringList Rows(const QString& sql) {
        CDaoRecordset recordset(&m_db);
        recordset.Open(sql);
        QStringList rows;
        for (; !recordset.IsEOF(); recordset.MoveNext()) {
            QStringList fields;
            for (int i = 0; i < recordset.GetFieldCount(); ++i)
                fields << recordset.GetFieldValue(i).toString();
            rows << fields.join('|');
        }
        return rows;
    }
    // The source's stations: code|name|address|deleted, by name.
    QStringList Stations() {
        // Only stations linked to a source are listed, hidden ones included. They are sorted by
        // name, so after the refresh the order is Alpha, Beta HD, Delta, Epsilon, Gamma.
        return Rows(
            "SELECT Station.StationSN, StationName, StreamURL, IsDeleted FROM Station, "
            "StationSource WHERE Station.StationSN=StationSource.StationSN ORDER BY StationName");
    }
    QString CodeOf(const QString& name) {
        // value(0) gives an empty string when no station has the name.
        return Rows("SELECT StationSN FROM Station WHERE StationName='" + name + "'").value(0);
    }

    SourceOutcome Add(const QString& address) {
        SourceRecord source;
        // Every test source added here is "My TV", the name Source() looks up by default.
        source.name = "My TV";
        source.address = address;
        return m_updater.Add(source);
    }

    CHttpTestServer m_server;
    CTempCatalogue m_catalogue;
    CDaoDatabase m_db;
    CSourceUpdater m_updater{m_db};
};

TEST_F(SourceRefreshTest, ARefreshKeepsCodesTakesChangesHidesTheGoneAndAddsTheNew) {
    const SourceOutcome added = Add(Serve(kFirst));
    ASSERT_TRUE(added.Ok()) << added.message.toStdString();
    EXPECT_EQ(added.message,
              "Playlist \"My TV\" added: 4 stations (4 new, 0 already in the catalogue).");
    EXPECT_EQ(Source().format, "m3u");
    EXPECT_EQ(Source().guideAddresses, QStringList{"http://guide.example/a.xml"})
        << "the header's guide is the source's when none was given";
    const QString beta = CodeOf("Beta");
    const QString gamma = CodeOf("Gamma");
    // A favourite and a history row point at Beta's code, so the test can check that the refresh
    // keeps them.
    m_catalogue.Insert("MyFavourLink", {{{"FavourSN", 1}, {"StationSN", beta}}});
    m_catalogue.Insert("History", {{{"StationSN", beta}, {"StartTime", "2026-12-01 20:00:00"}}});

    Serve(kSecond);
    const SourceOutcome refreshed = m_updater.Refresh(Source());
    ASSERT_TRUE(refreshed.Ok()) << refreshed.message.toStdString();
    // Epsilon is new; Alpha's group change and Beta's rename and move are updates; Gamma is gone;
    // Delta is unchanged.
    EXPECT_EQ(refreshed.message,
              "Playlist \"My TV\": 1 new, 2 updated, 1 gone (hidden), 1 unchanged.");
    const QStringList stations = Stations();
    ASSERT_EQ(stations.size(), 5);
    // Index 1 is Beta HD in name order.
    EXPECT_EQ(stations[1], beta + "|Beta HD|http://cdn.example/beta|0")
        << "renamed, moved, same code";
    EXPECT_TRUE(stations[3].contains("|Epsilon|http://tv.example/epsilon|0"));
    EXPECT_EQ(stations[4], gamma + "|Gamma|http://tv.example/gamma|1") << "hidden, not removed";
    EXPECT_EQ(Rows("SELECT StationSN FROM MyFavourLink"), QStringList{beta});
    EXPECT_EQ(Rows("SELECT StationSN FROM History"), QStringList{beta});
    EXPECT_EQ(Rows("SELECT GenreName FROM Genre, Station WHERE Station.GenreID=Genre.GenreID "
                   "AND StationName='Alpha'"),
              QStringList{"Sport"});
    // Four visible stations: Alpha, Beta HD, Delta and Epsilon. The hidden Gamma is not counted
    // among the five rows.
    EXPECT_EQ(Source().stationCount, 4);
    EXPECT_TRUE(Source().lastRefresh.isValid());
    EXPECT_EQ(Source().lastResult, refreshed.message);

    // The same playlist again changes nothing.
    EXPECT_EQ(m_updater.Refresh(Source()).message,
              "Playlist \"My TV\": 0 new, 0 updated, 0 gone (hidden), 4 unchanged.");
}

// A source keeps the archive each entry announces, and a refresh takes the one announced now:
// changed, added to a station that had none, or gone.
TEST_F(SourceRefreshTest, ARefreshTakesEachStationsArchiveAsThePlaylistNowAnnouncesIt) {
    // The header's catchup-days of 3 reaches every entry, including Beta, which announces no
    // catchup mode.
    const QByteArray first =
        "#EXTM3U catchup-days=\"3\"\n"
        "#EXTINF:-1 catchup=\"shift\",Alpha\nhttp://tv.example/alpha\n"
        "#EXTINF:-1,Beta\nhttp://tv.example/beta\n"
        "#EXTINF:-1 catchup=\"fs\",Gamma\nhttp://tv.example/g/index.m3u8\n";
    // This header carries no days. Alpha brings its own 7 and a source, while Beta and Gamma fall
    // to 0 days.
    const QByteArray second =
        "#EXTM3U\n"
        "#EXTINF:-1 catchup=\"append\" catchup-source=\"?s={utc}\" catchup-days=\"7\","
        "Alpha\nhttp://tv.example/alpha\n"
        "#EXTINF:-1 catchup=\"xc\",Beta\nhttp://tv.example/beta\n"
        "#EXTINF:-1,Gamma\nhttp://tv.example/g/index.m3u8\n";
    const QString archives =
        "SELECT StationName, CatchupMode, CatchupSource, CatchupDays FROM Station, StationGuide "
        "WHERE Station.StationSN=StationGuide.StationSN ORDER BY StationName";
    ASSERT_TRUE(Add(Serve(first)).Ok());
    EXPECT_EQ(Rows(archives), QStringList({"Alpha|shift||3", "Beta|||3", "Gamma|fs||3"}));
    Serve(second);
    ASSERT_TRUE(m_updater.Refresh(Source()).Ok());
    EXPECT_EQ(Rows(archives), QStringList({"Alpha|append|?s={utc}|7", "Beta|xc||0", "Gamma|||0"}));
}

TEST_F(SourceRefreshTest, EveryBadAnswerIsToldOnceNamingTheSourceAndChangesNothing) {
    ASSERT_TRUE(Add(Serve(kFirst)).Ok());
    const QStringList before = Stations();
    // The two paths redirect to each other, so any request sent into /loop never ends.
    m_server.Redirect("/loop", "/loop2");
    m_server.Redirect("/loop2", "/loop");
    const struct {
        const char* name;
        std::function<void()> serve;
        QString reason;
    } cases[] = {
        {"web page",
         [&] { m_server.Answer("/list.m3u", 200, "<p>hello</p>", "Content-Type: text/html\r\n"); },
         "the address answered with a web page, not a playlist (a login or error page?)"},
        {"login page", [&] { m_server.Answer("/list.m3u", 200, "<!DOCTYPE html><html><form>"); },
         "the address answered with a web page, not a playlist (a login or error page?)"},
        {"401", [&] { m_server.Answer("/list.m3u", 401, "no"); },
         "the server answered HTTP 401 (the address needs a login, or is closed to this program)"},
        {"403", [&] { m_server.Answer("/list.m3u", 403, "no"); },
         "the server answered HTTP 403 (the address needs a login, or is closed to this program)"},
        {"404", [&] { m_server.Answer("/list.m3u", 404, "no"); }, "the server answered HTTP 404"},
        {"redirect loop", [&] { m_server.Redirect("/list.m3u", "/loop"); },
         "the address redirects in a loop"},
        {"endless body", [&] { m_server.AnswerEndlessly("/list.m3u"); },
         "the playlist is larger than 1 MiB"},
        {"200 MB playlist",
         [&] {
             // The declared length, 209715200, is 200 × 1024 × 1024 bytes, far over the 1 MiB
             // limit. The reason is the size rather than a timeout, even though the body never
             // comes.
             m_server.StallAfter("/list.m3u",
                                 "HTTP/1.1 200 OK\r\nContent-Length: 209715200\r\n\r\n#EXTM3U\n");
         },
         "the playlist is larger than 1 MiB"},
        {"Latin-1 playlist", [&] { Serve("#EXTM3U\n#EXTINF:-1,Caf\xe9\nhttp://tv.example/c\n"); },
         "line 2: not UTF-8 text"},
        {"no entries", [&] { Serve("#EXTM3U\n\n"); }, "the playlist holds no stations"},
        {"broken line", [&] { Serve("#EXTM3U\n#EXTINF:-1 tvg-id=\"x,Name\nhttp://a/b\n"); },
         "line 2: a quoted attribute value has no closing quote"},
        {"dead server", [&] { m_server.Stop(); }, "the server could not be reached ("},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.serve();
        const SourceOutcome outcome = m_updater.Refresh(Source());
        EXPECT_EQ(outcome.kind, SourceOutcome::Kind::Failed);
        EXPECT_TRUE(outcome.message.startsWith("Playlist \"My TV\": " + c.reason))
            << outcome.message.toStdString();
        EXPECT_TRUE(outcome.message.endsWith(" Nothing was changed."));
        EXPECT_EQ(Stations(), before);
        // A failure is stored as the last result too, not only returned.
        EXPECT_EQ(Source().lastResult, outcome.message) << "the Playlists dialog shows it";
    }
}

TEST_F(SourceRefreshTest, LosingMoreThanHalfIsAskedOrSkippedWhenNobodyIsThere) {
    ASSERT_TRUE(Add(Serve(kFirst)).Ok());
    const QStringList before = Stations();
    // The list now holds 1 of the 4 stations, so 3 would go, more than half.
    Serve("#EXTM3U\n" + Entry("Alpha", "http://tv.example/alpha", "alpha.tv", "News"));

    // With no one to ask, the refresh is skipped.
    const SourceOutcome automatic = m_updater.Refresh(Source());
    EXPECT_EQ(automatic.kind, SourceOutcome::Kind::Skipped);
    EXPECT_EQ(automatic.message,
              "Playlist \"My TV\" now lists 1 of its 4 stations; the refresh was skipped so that "
              "a provider's outage does not empty the list. Use Refresh Now to apply it.");
    EXPECT_EQ(Stations(), before);

    QStringList questions;
    // Each answer records the question it was asked and returns the given reply. questions
    // outlives both refreshes that use it.
    const auto answer = [&](bool yes) {
        return [&questions, yes](const QString& question) {
            questions << question;
            return yes;
        };
    };
    EXPECT_EQ(m_updater.Refresh(Source(), answer(false)).kind, SourceOutcome::Kind::Cancelled);
    EXPECT_EQ(Stations(), before);
    // Only the yes answer applies the list. The 1 visible station is counted afterwards.
    EXPECT_TRUE(m_updater.Refresh(Source(), answer(true)).Ok());
    EXPECT_EQ(questions.value(0),
              "Playlist \"My TV\" now lists only 1 of its 4 stations. Hide "
              "the 3 stations it no longer lists?");
    EXPECT_EQ(Source().stationCount, 1);
}

TEST_F(SourceRefreshTest, RemovingHidesItsStationsAndAddingItAgainBringsThemBack) {
    ASSERT_TRUE(Add(Serve(kFirst)).Ok());
    const QStringList before = Stations();
    const QString beta = CodeOf("Beta");
    m_catalogue.Insert("MyFavourLink", {{{"FavourSN", 1}, {"StationSN", beta}}});
    // Removing the source hides its stations but leaves the favourite row in place.
    CSourceStore(m_db).Remove(Source().id);
    EXPECT_FALSE(CSourceStore(m_db).Find("My TV"));
    EXPECT_EQ(
        Rows("SELECT count(*) FROM Station WHERE StationSN='" + beta + "' AND IsDeleted=TRUE"),
        QStringList{"1"});
    EXPECT_EQ(Rows("SELECT StationSN FROM MyFavourLink"), QStringList{beta});

    const SourceOutcome again = Add(Serve(kFirst));
    ASSERT_TRUE(again.Ok()) << again.message.toStdString();
    // The old stations are taken back unhidden and with the same codes, so Stations() equals what
    // it was before.
    EXPECT_EQ(again.counts.added, 0) << "the old stations are taken back by address";
    EXPECT_EQ(Stations(), before);
}

TEST_F(SourceRefreshTest, AFileSourceAndAPlsSourceAreReadToo) {
    // The address is a local path to a PLS file with one entry.
    const QString path = QDir(m_catalogue.Dir()).filePath("radio.pls");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[playlist]\nFile1=http://radio.example/one\nTitle1=One FM\nNumberOfEntries=1\n");
    file.close();
    SourceRecord source;
    source.name = "Radio";
    source.address = path;
    const SourceOutcome outcome = m_updater.Add(source);
    ASSERT_TRUE(outcome.Ok()) << outcome.message.toStdString();
    EXPECT_EQ(Source("Radio").format, "pls");
    EXPECT_EQ(Source("Radio").stationCount, 1);
    // Adding a second source with a name already in use fails and keeps the first.
    EXPECT_EQ(
        m_updater.Add(source).message,
        "Playlist \"Radio\": a playlist named \"Radio\" exists already. Nothing was changed.");
}

}  // namespace
