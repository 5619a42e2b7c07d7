/*
 * Installs the build into a fresh temporary prefix before each test with `cmake --install`, then
 * checks the installed tree. One test checks where files land and whether external validators
 * accept the desktop entry and metainfo. Another scans every non-ELF file for the catalogue
 * password. A third starts the installed program against a private data home, registry and a bus
 * that does not exist. RunProgram runs each external tool with its output merged into one string,
 * so any failing assertion can print what the tool said.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "catalogue/catalogue_settings.h"
#include "support/catalogue_fixture.h"
#include "support/test_environment.h"

// `cmake --install` into a temporary prefix, checked as a packager and a new user see it.
namespace {

struct ProgramRun {
    int exitCode = -1;
    QString output;  // standard output and error together
};

// The environment defaults to the test's own; only the third test passes a changed copy.
ProgramRun RunProgram(
    const QString& program, const QStringList& arguments,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Two minutes at most; on timeout the default ProgramRun is returned, whose exit code of -1
    // fails any check for 0.
    if (!process.waitForFinished(120000)) return {};
    // A crashed process also reports -1, since its exit code carries no meaning.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

// Reads the four-byte ELF magic; an unreadable file or one shorter than four bytes counts as not
// ELF.
bool IsElf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(4) == QByteArray(
                                                                 "\x7F"
                                                                 "ELF");
}

class InstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        const ProgramRun install = RunProgram(
            QStringLiteral(ZENTAVO_CMAKE), {"--install", ZENTAVO_BUILD_DIR, "--prefix", Prefix()});
        // A fatal failure here stops the test body from running against a half-installed prefix.
        ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();
    }

    QString Prefix() const { return m_prefix.path(); }
    QString Installed(const QString& relative) const { return Prefix() + "/" + relative; }

    // Each test gets its own fixture object, so each starts from a new empty directory that is
    // removed afterwards.
    QTemporaryDir m_prefix;
};

TEST_F(InstallTest, FilesGoToTheStandardPlacesAndPassTheDesktopValidators) {
    for (const char* program : {"bin/zentavo", "bin/zentavo-catalogue", "bin/zentavo-regsvr"})
        EXPECT_TRUE(QFileInfo(Installed(program)).isExecutable()) << program;
    EXPECT_TRUE(QFileInfo::exists(Installed("share/zentavo/zentavo.dat")));
    EXPECT_TRUE(QFileInfo::exists(Installed("share/zentavo/Help/introduction.html")));
    for (int size : {16, 32, 48, 256}) {
        const QImage icon(
            Installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/zentavo.png").arg(size)));
        EXPECT_EQ(icon.size(), QSize(size, size)) << size;
    }

    const QString entry = Installed("share/applications/example.zentavo.Zentavo.desktop");
    const ProgramRun desktop = RunProgram("desktop-file-validate", {entry});
    EXPECT_EQ(desktop.exitCode, 0) << desktop.output.toStdString();
    const ProgramRun metainfo = RunProgram(
        "appstreamcli",
        {"validate", "--no-net", Installed("share/metainfo/example.zentavo.Zentavo.metainfo.xml")});
    EXPECT_EQ(metainfo.exitCode, 0) << metainfo.output.toStdString();
    QFile entryFile(entry);
    ASSERT_TRUE(entryFile.open(QIODevice::ReadOnly));
    const QString entryText = QString::fromUtf8(entryFile.readAll());
    EXPECT_TRUE(entryText.contains("\nExec=zentavo %U\n"));
    EXPECT_TRUE(entryText.contains("x-scheme-handler/mms;x-scheme-handler/rtsp;"));
}

TEST_F(InstallTest, NoInstalledDataFileCarriesTheCataloguePassword) {
    const QByteArray password = CataloguePassword().toUtf8();
    QDirIterator files(Prefix(), QDir::Files, QDirIterator::Subdirectories);
    int checked = 0;
    while (files.hasNext()) {
        const QString path = files.next();
        // Whatever is not skipped here is compared byte for byte against the password encoded as
        // UTF-8.
        if (IsElf(path)) continue;  // the programs carry it compiled in
        ++checked;
        EXPECT_FALSE(FileBytes(path).contains(password)) << path.toStdString();
    }
    // Guards against passing because nothing was checked, as an empty prefix would.
    EXPECT_GT(checked, 0);
}

TEST_F(InstallTest, InstalledProgramStartsOnACopyOfTheShippedCatalogue) {
    if (!test_env::HasRealDisplay()) GTEST_SKIP() << "needs an X server";
    // The home lies inside the prefix, so it is removed together with it.
    const QString home = Installed("home");
    const QString shot = Installed("shot.png");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Data, registry and session bus all point into that home; the bus socket is never created, so
    // no session bus can be reached.
    environment.insert("XDG_DATA_HOME", home + "/data");
    environment.insert("ZENTAVO_REGISTRY", home + "/registry.reg");
    environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home + "/no-bus");
    const ProgramRun run =
        RunProgram(Installed("bin/zentavo"), {"--screenshot", shot}, environment);
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_EQ(QImage(shot).size(), QSize(522, 403)) << run.output.toStdString();
    const QString copy = home + "/data/zentavo/zentavo.dat";
    EXPECT_EQ(FileBytes(copy), FileBytes(Installed("share/zentavo/zentavo.dat")));
    // The copied catalogue must be readable by its owner only, with neither the group nor the
    // others read bit set.
    EXPECT_EQ(QFile::permissions(copy) & (QFile::ReadOther | QFile::ReadGroup), 0);
    // Without a session bus the program says nothing about it.
    EXPECT_FALSE(run.output.contains("bus", Qt::CaseInsensitive)) << run.output.toStdString();
}

}  // namespace
