/*
 * Tests LocateCatalogue, which picks the catalogue file from three folders: the one beside the
 * program, the shipped data folder and the user's data folder. Each test builds a fresh temporary
 * root holding bin and share/zentavo but no home folder, writes files there and calls Locate. The
 * expected order is the file beside the program first, then a user copy made from the shipped
 * file. The shipped file itself is used when no copy can be made.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "catalogue/catalogue_location.h"
#include "support/catalogue_fixture.h"

namespace {

class CatalogueLocationTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* dir : {"bin", "share/zentavo"}) QDir(m_root.path()).mkpath(dir);
    }

    // Paths end with a slash so that file names can be appended directly.
    QString Dir(const char* relative) const { return m_root.filePath(relative) + "/"; }

    static void Write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QString Locate() const {
        return LocateCatalogue(Dir("bin"), Dir("share/zentavo"), Dir("home/data/zentavo"));
    }

    QTemporaryDir m_root;
};

TEST_F(CatalogueLocationTest, FileBesideTheProgramComesFirst) {
    Write(Dir("bin") + "zentavo.dat", "beside");
    Write(Dir("share/zentavo") + "zentavo.dat", "shipped");
    EXPECT_EQ(Locate(), Dir("bin") + "zentavo.dat");
    EXPECT_FALSE(QFile::exists(Dir("home/data/zentavo") + "zentavo.dat"));
}

TEST_F(CatalogueLocationTest, FirstStartCopiesTheShippedFileForTheUserAlone) {
    const QByteArray shipped(100000, 'c');
    Write(Dir("share/zentavo") + "zentavo.dat", shipped);
    const QString copy = Dir("home/data/zentavo") + "zentavo.dat";
    EXPECT_EQ(Locate(), copy);
    EXPECT_EQ(FileBytes(copy), shipped);
    // The copy must be readable neither by group nor by others, and not writable by others.
    EXPECT_EQ(QFile::permissions(copy) & (QFile::ReadOther | QFile::ReadGroup | QFile::WriteOther),
              0);
    // No file with a .part suffix is left beside the copy.
    EXPECT_FALSE(QFile::exists(copy + ".part"));

    // Later starts keep the user's copy, with the user's changes.
    Write(copy, "the user's favourites");
    EXPECT_EQ(Locate(), copy);
    EXPECT_EQ(FileBytes(copy), "the user's favourites");
}

TEST_F(CatalogueLocationTest, WithoutAnyFileThePathBesideTheProgramIsReported) {
    EXPECT_EQ(Locate(), Dir("bin") + "zentavo.dat");
    EXPECT_FALSE(QDir(Dir("home")).exists()) << "nothing is made from nothing";
}

TEST_F(CatalogueLocationTest, UnwritableDataFolderFallsBackToTheShippedFile) {
    Write(Dir("share/zentavo") + "zentavo.dat", "shipped");
    // A plain file named home blocks creating the user's data folder beneath it.
    Write(m_root.filePath("home"), "a file where the folder should be");
    EXPECT_EQ(Locate(), Dir("share/zentavo") + "zentavo.dat");
}

}  // namespace
