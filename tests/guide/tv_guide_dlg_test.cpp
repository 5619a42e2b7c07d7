#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "catalogue/catalogue_settings.h"
#include "catalogue/dao_database.h"
#include "catalogue/playlist_reader.h"
#include "guide/guide_keys.h"
#include "guide/ui/tv_guide_dlg.h"
#include "guide/ui/tv_guide_view.h"
#include "support/catalogue_fixture.h"
#include "support/guide_fixture.h"

// The TV guide window driven by its keys, on a real catalogue and guide file. Its rows: France
// Inter (S1), Radio O'Brien (S2, no guide), Schön Radio (S5, no guide), TÉLÉ Québec (S3).
namespace {

class TvGuideDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_catalogue.FillSample();
        const QDateTime now = QDateTime::currentDateTimeUtc();
        AddGuide(m_catalogue, "S1",
                 {{now.addSecs(-7200), now.addSecs(-3600), "Earlier", "", "Pilot", "S1 E5"},
                  {now.addSecs(-3600), now.addSecs(1800), "On now", "What is on"},
                  {now.addSecs(1800), now.addSecs(5400), "Next up", ""}});
        AddGuide(m_catalogue, "S3", {{now.addSecs(-7200), now.addSecs(7200), "Long film", ""}});
        m_db.Open(m_catalogue.Path(), false, false, CatalogueConnectText(CataloguePassword()));
    }

    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(m_dialog->View(), key, modifiers);
    }
    QString Current() const { return m_dialog->View()->CurrentText(); }

    CTempCatalogue m_catalogue;
    CDaoDatabase m_db;
    std::unique_ptr<CTvGuideDlg> m_dialog;
};

TEST_F(TvGuideDlgTest, KeysMoveFromCellToCellAndEnterPlaysWhatIsOnNow) {
    m_dialog = std::make_unique<CTvGuideDlg>(m_db);
    QSignalSpy played(m_dialog.get(), &CTvGuideDlg::PlayStationRequested);
    m_dialog->Open();
    ASSERT_TRUE(m_dialog->isVisible());
    EXPECT_TRUE(Current().startsWith("France Inter: ")) << Current().toStdString();
    EXPECT_TRUE(Current().endsWith(" On now"));
    EXPECT_TRUE(m_dialog->Details()->text().contains("What is on"));

    Press(Qt::Key_Right);
    EXPECT_TRUE(Current().endsWith(" Next up"));
    // It has not begun: Enter says so and plays nothing.
    Press(Qt::Key_Return);
    EXPECT_EQ(m_dialog->Details()->text(), "This programme has not begun yet.");
    EXPECT_EQ(played.count(), 0);
    Press(Qt::Key_Left);
    EXPECT_TRUE(Current().endsWith(" On now"));

    Press(Qt::Key_Down);
    EXPECT_EQ(Current(), "Radio O'Brien: no programme in the guide");
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    EXPECT_TRUE(Current().startsWith("TÉLÉ Québec: ") && Current().endsWith(" Long film"));
    Press(Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_EQ(played.count(), 1);
    EXPECT_EQ(played.at(0).at(0).toString(), "S3");

    // A day back nothing is on; Home comes back to the present.
    Press(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(Current(), "TÉLÉ Québec: no programme in the guide");
    Press(Qt::Key_Home);
    EXPECT_TRUE(Current().endsWith(" Long film"));
    Press(Qt::Key_PageUp);
    EXPECT_EQ(m_dialog->View()->CurrentRow(), 0);

    Press(Qt::Key_Escape);
    EXPECT_FALSE(m_dialog->isVisible());
}

// An ended programme plays from the station's archive when it keeps one; without one, Enter
// says it has ended.
TEST_F(TvGuideDlgTest, EnterOnAnEndedProgrammePlaysItFromTheArchiveOnly) {
    m_dialog = std::make_unique<CTvGuideDlg>(m_db);
    QStringList archived;
    QObject::connect(m_dialog.get(), &CTvGuideDlg::PlayArchiveRequested,
                     [&](const QString& stationSN, const GuideProgramme& programme) {
                         archived << stationSN + " " + programme.title;
                     });
    m_dialog->Open();
    Press(Qt::Key_Left);
    ASSERT_TRUE(Current().endsWith(" Earlier")) << Current().toStdString();
    EXPECT_TRUE(m_dialog->Details()->text().startsWith("Earlier \u2013 Pilot (S1 E5)\n"))
        << m_dialog->Details()->text().toStdString();
    Press(Qt::Key_Return);
    EXPECT_EQ(m_dialog->Details()->text(), "This programme has ended.");
    EXPECT_TRUE(archived.isEmpty());

    WriteStationCatchup(m_db, "S1", {"default", "http://127.0.0.1/archive?from={utc}", 2});
    m_dialog->Open();  // opened again, it reads the stations afresh
    Press(Qt::Key_Left);
    ASSERT_TRUE(Current().endsWith(" Earlier")) << Current().toStdString();
    Press(Qt::Key_Return);
    EXPECT_EQ(archived, QStringList{"S1 Earlier"});
}

}  // namespace
