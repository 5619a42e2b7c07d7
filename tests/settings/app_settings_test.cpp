#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/launcher.h"
#include "platform/machine_store.h"
#include "settings/app_settings.h"

namespace {

constexpr char kKey[] = "SOFTWARE\\Quorvane\\Zentavo";

class AppSettingsTest : public ::testing::Test {
protected:
    QString StorePath() const { return m_dir.path() + "/store/registry.reg"; }

    RegQueryResult Stored(const QString& name) {
        CMachineStore store(StorePath());
        auto key = store.OpenKey(kKey);
        return key ? key->QueryValue(name) : RegQueryResult{};
    }

    QTemporaryDir m_dir;
    CLaunchRecorder m_launcher;
};

TEST_F(AppSettingsTest, AFreshStoreGetsTheDefaultsWrittenBack) {
    CMachineStore store(StorePath());
    CAppSettings settings(store, m_launcher);
    settings.Load();

    EXPECT_FALSE(settings.GetOnTop());
    EXPECT_EQ(settings.GetPlayP(), 1u);
    EXPECT_EQ(settings.GetRecordP(), 1u);
    EXPECT_EQ(settings.GetBufferTime(), 20000u);
    EXPECT_TRUE(settings.GetAskBeforeReplacing());
    EXPECT_EQ(settings.GetTimeShiftMinutes(), 30);
    EXPECT_EQ(settings.GetTimeShiftMiB(), 1024);
    EXPECT_EQ(settings.GetSystemDrive(), "C:");
    EXPECT_FALSE(settings.IsWMPInstalled());
    EXPECT_FALSE(settings.IsRealInstalled());

    const std::pair<const char*, quint32> expected[] = {
        {"ontop", 0},      {"playp", 1},
        {"recordp", 1},    {"buffertime", 20000},
        {"askreplace", 1}, {"timeshiftminutes", 30},
        {"timeshiftmib", 1024}};
    for (const auto& [name, value] : expected) {
        const RegQueryResult stored = Stored(name);
        ASSERT_TRUE(stored.Ok()) << name;
        EXPECT_EQ(stored.type, RegType::Dword) << name;
        EXPECT_EQ(RegDataToDword(stored.data), value) << name;
    }
}

TEST_F(AppSettingsTest, StoredValuesAreUsedWhateverTheirTypeWhenFourBytesLong) {
    {
        CMachineStore store(StorePath());
        auto key = store.CreateKey(kKey);
        ASSERT_TRUE(key);
        key->SetDword("ONTOP", 1);  // any case
        key->SetValue("playp", RegType::Binary, QByteArray("\x07\0\0\0", 4));
        key->SetValue("recordp", RegType::Sz, QByteArray("ab\0", 3) + '\0');  // 4 bytes
        key->SetValue("buffertime", RegType::Sz, QByteArray("5000") + '\0');  // 5: too big
    }
    CMachineStore store(StorePath());
    CAppSettings settings(store, m_launcher);
    settings.Load();
    EXPECT_TRUE(settings.GetOnTop());
    EXPECT_EQ(settings.GetPlayP(), 7u);
    EXPECT_EQ(settings.GetRecordP(), 0x00006261u);  // "ab\0\0" taken as a little-endian number
    EXPECT_EQ(settings.GetBufferTime(), 20000u);

    // Values that were read stay as they are; the unreadable one is replaced by its default.
    EXPECT_EQ(Stored("playp").type, RegType::Binary);
    EXPECT_EQ(Stored("recordp").type, RegType::Sz);
    EXPECT_EQ(Stored("buffertime").type, RegType::Dword);
    EXPECT_EQ(RegDataToDword(Stored("buffertime").data), 20000u);
}

TEST_F(AppSettingsTest, SetOnTopChangesTheMemberOnlyWhenTheWriteSucceeds) {
    CMachineStore store(StorePath());
    CAppSettings settings(store, m_launcher);
    settings.Load();
    ASSERT_TRUE(settings.SetOnTop(true));
    EXPECT_TRUE(settings.GetOnTop());
    EXPECT_EQ(RegDataToDword(Stored("ontop").data), 1u);

    // The store's folder becomes a regular file: nothing can be written any more.
    const QString folder = m_dir.path() + "/store";
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    EXPECT_FALSE(settings.SetOnTop(false));
    EXPECT_TRUE(settings.GetOnTop());
}

TEST_F(AppSettingsTest, AStoreThatCannotBeCreatedLeavesTheDefaultsInForce) {
    QFile blocker(m_dir.path() + "/not-a-folder");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QByteArray saved = qgetenv("ZENTAVO_REGISTRY");
    qputenv("ZENTAVO_REGISTRY", (m_dir.path() + "/not-a-folder/registry.reg").toUtf8());
    CMachineStore store;  // where the environment points
    qputenv("ZENTAVO_REGISTRY", saved);

    CAppSettings settings(store, m_launcher);
    settings.Load();
    EXPECT_FALSE(settings.GetOnTop());
    EXPECT_EQ(settings.GetBufferTime(), 20000u);
    EXPECT_FALSE(settings.SetOnTop(true));
    EXPECT_FALSE(settings.GetOnTop());
}

}  // namespace
