// The TV guide as a user meets it on a desktop: opened from the File menu, moved a day on and
// back to now with the keys, a station played by a double-click on the programme on now.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "guide/guide_store.h"
#include "support/catalogue_fixture.h"
#include "support/desktop_session.h"
#include "support/guide_fixture.h"

namespace {

// How the grid paints a programme that is on now, and the picture the station plays.
constexpr QRgb kOnNowFill = qRgb(255, 236, 170);
constexpr QRgb kPictureColour = qRgb(0, 0, 255);
// The player screen's middle in the main window's client area.
const QRect kPictureArea{115, 60, 360, 270};

// The centre of the pixels of that colour; (-1, -1) when there are none.
QPoint CentreOfColour(const QImage& image, QRgb colour) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) box |= QRect(x, y, 1, 1);
        }
    }
    return box.isNull() ? QPoint(-1, -1) : box.center();
}

class TvGuideDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_media.isValid());
        const QString clip = m_media.filePath("blue.wmv");
        ASSERT_EQ(QProcess::execute("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i",
                                               "color=c=blue:size=320x240:rate=25:duration=120",
                                               "-c:v", "wmv2", clip}),
                  0);
        catalogue.FillSample();
        catalogue.Execute(
            QStringLiteral("UPDATE Station SET StreamURL = '%1' WHERE StationSN = 'S1'").arg(clip));
        const QDateTime now = QDateTime::currentDateTimeUtc();
        AddGuide(catalogue, "S1",
                 {{now.addSecs(-3600), now.addSecs(2 * 3600), "Morning show", "Music and talk"},
                  {now.addDays(1), now.addDays(1).addSecs(3600), "Tomorrow's show", ""}});
        ASSERT_TRUE(session.Start()) << session.Error().toStdString();
        ASSERT_TRUE(session.InstallProgram(ZENTAVO_PROGRAM, catalogue.Path()));
        const QDir folder(session.ProgramFolder());
        ASSERT_TRUE(LinkOrCopy(ZENTAVO_REGSVR, folder.filePath("zentavo-regsvr")));
        ASSERT_TRUE(QFile::copy(GuideFilePath(catalogue.Path()),
                                GuideFilePath(folder.filePath("zentavo.dat"))));
        ASSERT_TRUE(session.StartProgram()) << session.Error().toStdString();
        main = session.MainWindow();
        ASSERT_TRUE(session.Activate(main));
    }

    // The share of the grid window's pixels painted as a programme on now, once the keys had
    // their effect (or after a second).
    double OnNowShare(qulonglong grid, bool expectSome) {
        double share = 0;
        for (int i = 0; i < 10; ++i) {
            share = ShareOfColour(session.Shot(grid), kOnNowFill, 2);
            if ((share > 0) == expectSome) break;
            QThread::msleep(100);
        }
        return share;
    }

    bool PictureShows(QRgb colour, int timeoutMs, double* share) {
        for (int waited = 0; waited <= timeoutMs; waited += 250) {
            const QRect window = session.Geometry(main);
            *share = ShareOfColour(session.Screenshot(kPictureArea.translated(window.topLeft())),
                                   colour, 40);
            if (*share > 0.8) return true;
            QThread::msleep(250);
        }
        return false;
    }

    QTemporaryDir m_media;
    CTempCatalogue catalogue;
    CDesktopSession session;
    qulonglong main = 0;
};

TEST_F(TvGuideDesktopTest, OpensFromTheMenuMovesADayAndPlaysTheProgrammeOnNow) {
    ASSERT_TRUE(session.Keys({"alt+f", "t"}));
    const qulonglong grid = session.WaitForWindow("^TV Guide$");
    ASSERT_NE(grid, 0u) << "File → TV Guide did not open the grid";
    ASSERT_TRUE(session.Activate(grid));
    EXPECT_GT(OnNowShare(grid, true), 0.001) << "the programme on now is not marked";

    // A day on, nothing is on now; Home comes back to the present.
    ASSERT_TRUE(session.Keys({"ctrl+Next"}));
    EXPECT_EQ(OnNowShare(grid, false), 0.0) << "Ctrl+Page Down did not move a day on";
    ASSERT_TRUE(session.Keys({"Home"}));
    ASSERT_GT(OnNowShare(grid, true), 0.001) << "Home did not come back to now";

    const QPoint onNow = CentreOfColour(session.Shot(grid), kOnNowFill);
    ASSERT_TRUE(session.ClickAt(grid, onNow, 2));
    // The grid stays open over the picture until Escape closes it.
    ASSERT_TRUE(session.Activate(grid));
    ASSERT_TRUE(session.Keys({"Escape"}));
    for (int i = 0; i < 50 && !session.Windows("^TV Guide$").isEmpty(); ++i) QThread::msleep(100);
    EXPECT_TRUE(session.Windows("^TV Guide$").isEmpty()) << "Escape did not close the grid";
    double share = 0;
    EXPECT_TRUE(PictureShows(kPictureColour, 20000, &share))
        << "the station's picture is not shown (" << share << " of it blue); "
        << session.ProgramOutput().toStdString();
}

}  // namespace
