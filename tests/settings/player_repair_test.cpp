#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/launcher.h"
#include "platform/machine_store.h"
#include "platform/program_directory.h"
#include "platform/user_prompt.h"
#include "settings/app_settings.h"
#include "settings/player_repair.h"
#include "settings/settings_constants.h"

namespace {

constexpr char kWmpRegistration[] =
    "Windows Registry Editor Version 5.00\n\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\CLSID\\{6BF52A52-394A-11D3-B153-00C04F79FAA6}]\n\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Active Setup\\Installed Components\\"
    "{6BF52A52-394A-11d3-B153-00C04F79FAA6}]\n"
    "\"IsInstalled\"=dword:00000001\n"
    "\"Version\"=\"12,0,0,1\"\n";

// Each test has a store of its own, which helper processes find through ZENTAVO_REGISTRY.
class PlayerRepairTest : public ::testing::Test {
protected:
    PlayerRepairTest() : m_savedRegistry(qgetenv("ZENTAVO_REGISTRY")) {
        qputenv("ZENTAVO_REGISTRY", StorePath().toUtf8());
    }
    ~PlayerRepairTest() override { qputenv("ZENTAVO_REGISTRY", m_savedRegistry); }

    QString StorePath() const { return m_dir.path() + "/registry.reg"; }
    QString ArgsPath() const { return m_dir.path() + "/helper-args"; }

    // A stand-in helper: records its arguments, then runs the body.
    QString MakeHelper(const QByteArray& body) {
        const QString path = m_dir.path() + "/fake-regsvr";
        QFile script(path);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + ArgsPath().toUtf8() + "'\n" + body);
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    QByteArray HelperArgs() const {
        QFile file(ArgsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    QByteArray m_savedRegistry;
    CLaunchRecorder m_launcher;
    CPromptRecorder m_prompt;
};

TEST_F(PlayerRepairTest, AnInstalledPlayerIsUsedWithoutRunningTheHelper) {
    QFile file(StorePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kWmpRegistration);
    file.close();
    CMachineStore store;
    CAppSettings settings(store, m_launcher);
    CPlayerRepair repair(settings, m_prompt, MakeHelper("exit 0\n"));

    EXPECT_TRUE(repair.EnsureWMPRegistered());
    EXPECT_TRUE(HelperArgs().isEmpty());
    EXPECT_TRUE(m_prompt.Requests().empty());
}

TEST_F(PlayerRepairTest, AHelperThatRegistersTheControlRepairsIt) {
    CMachineStore store;
    CAppSettings settings(store, m_launcher);
    settings.Load();  // the store file now exists: the helper replaces it behind our back
    const QString helper = MakeHelper("cat > \"$ZENTAVO_REGISTRY\" <<'EOF'\n" +
                                      QByteArray(kWmpRegistration) + "EOF\nexit 0\n");
    CPlayerRepair repair(settings, m_prompt, helper);

    EXPECT_TRUE(repair.EnsureWMPRegistered());
    EXPECT_EQ(HelperArgs(), "-s\nwmp.dll\n");
    EXPECT_TRUE(m_prompt.Requests().empty());
    EXPECT_TRUE(settings.IsWMPInstalled());
}

TEST_F(PlayerRepairTest, AHelperThatDoesNothingEndsInOneMessage) {
    CMachineStore store;
    CAppSettings settings(store, m_launcher);
    struct Case {
        bool (CPlayerRepair::*ensure)(QWidget*);
        const char* args;
        const char* message;
    };
    const Case cases[] = {
        {&CPlayerRepair::EnsureWMPRegistered, "-s\nwmp.dll\n",
         "Failed to create player control. Please install latest version of Windows Media "
         "Player!"},
        {&CPlayerRepair::EnsureRealRegistered, "-s\nrmoc3260.dll\n",
         "Failed to create player control. Please install latest version of Real Player!"},
    };
    for (const Case& c : cases) {
        QFile::remove(ArgsPath());
        m_prompt.Clear();
        CPlayerRepair repair(settings, m_prompt, MakeHelper("exit 0\n"));
        EXPECT_FALSE((repair.*c.ensure)(nullptr));
        EXPECT_EQ(HelperArgs(), c.args);
        EXPECT_EQ(m_prompt.Texts(), QStringList({c.message}));
        EXPECT_EQ(m_prompt.Requests().at(0).title, "Zentavo");
    }
}

TEST_F(PlayerRepairTest, AStoreThatCannotBeWrittenIsToldOnceAndNotAsAMissingPlayer) {
    QFile blocker(m_dir.path() + "/blocker");  // a file where the store's folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = m_dir.path() + "/blocker/zentavo/registry.reg";
    CMachineStore store(path);
    CAppSettings settings(store, m_launcher);
    CPlayerRepair repair(settings, m_prompt, MakeHelper("exit 0\n"));

    EXPECT_FALSE(repair.EnsureWMPRegistered());
    EXPECT_FALSE(repair.EnsureRealRegistered());
    EXPECT_FALSE(repair.EnsureWMPRegistered());
    EXPECT_EQ(m_prompt.Texts().join(" | ").toStdString(),
              QString::fromLatin1(kMsgStoreNotWritable)
                  .arg(path + ": its folder cannot be made")
                  .toStdString());
    EXPECT_TRUE(HelperArgs().isEmpty()) << "nothing to repair while nothing can be written";
}

TEST_F(PlayerRepairTest, AMissingHelperEndsInTheMessageToo) {
    CMachineStore store;
    CAppSettings settings(store, m_launcher);
    CPlayerRepair repair(settings, m_prompt, m_dir.path() + "/no-such-helper");
    EXPECT_FALSE(repair.EnsureRealRegistered());
    EXPECT_EQ(m_prompt.Texts(), QStringList({kMsgRealMissing}));
}

TEST_F(PlayerRepairTest, TheRegistrationHelperBesideTheProgramRegistersBothControls) {
    const QString helper = GetProgramDirectory() + kRegistrationHelperName;
    ASSERT_TRUE(QFileInfo(helper).isExecutable()) << "built with the tests: " << qPrintable(helper);
    CMachineStore store;
    CAppSettings settings(store, m_launcher);
    settings.Load();
    ASSERT_FALSE(settings.IsWMPInstalled());
    CPlayerRepair repair(settings, m_prompt);  // the default: the helper beside the program
    EXPECT_EQ(repair.HelperPath(), helper);

    EXPECT_TRUE(repair.EnsureWMPRegistered());
    EXPECT_TRUE(repair.EnsureRealRegistered());
    EXPECT_TRUE(m_prompt.Requests().empty());
    // The settings written before are still there next to the registration.
    CMachineStore reread;
    EXPECT_TRUE(reread.OpenKey("SOFTWARE\\Quorvane\\Zentavo"));
}

}  // namespace
