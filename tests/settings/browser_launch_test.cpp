#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include "platform/launcher.h"
#include "platform/machine_store.h"
#include "platform/program_directory.h"
#include "platform/user_prompt.h"
#include "settings/app_settings.h"
#include "settings/browser_launch.h"

namespace {

TEST(ShellLaunchers, ReportAMissingProgramWithTheirOwnMessage) {
    CPromptRecorder prompt;
    CLaunchRecorder launcher(false);
    EXPECT_FALSE(OpenWithDefaultBrowser(launcher, prompt, "https://example.org/page"));
    EXPECT_EQ(prompt.Texts(), QStringList({"We are unable to locate your default browser."}));

    prompt.Clear();
    EXPECT_FALSE(OpenMailTo(launcher, prompt, "support@example.org"));
    EXPECT_EQ(prompt.Texts(),
              QStringList({"We are unable to locate your default e-mail program."}));
    EXPECT_EQ(prompt.Requests().at(0).buttons, PromptButtons::Ok);

    ASSERT_EQ(launcher.Targets().size(), 2u);
    EXPECT_EQ(launcher.Targets()[0], QUrl("https://example.org/page"));
    EXPECT_EQ(launcher.Targets()[1], QUrl("mailto:support@example.org"));
}

TEST(ShellLaunchers, SayNothingWhenAProgramTookTheLink) {
    CPromptRecorder prompt;
    CLaunchRecorder launcher(true);
    EXPECT_TRUE(OpenWithDefaultBrowser(launcher, prompt, "https://example.org/"));
    EXPECT_TRUE(OpenMailTo(launcher, prompt, "sales@example.org"));
    EXPECT_TRUE(prompt.Requests().empty());
}

TEST(ProgramPages, OpenTheVendorPagesAndTheLocalHelpWithoutReportingFailure) {
    QTemporaryDir dir;
    CMachineStore store(dir.path() + "/registry.reg");
    CLaunchRecorder launcher(false);  // no browser at all: nothing is reported
    CAppSettings settings(store, launcher, "/opt/zen tavo/");
    settings.OpenProductWebsite();
    settings.OpenFaq();
    settings.OpenRealDownload();
    settings.OpenWmpDownload();
    settings.OpenUpgradePage();
    settings.OpenLocalHelp();
    settings.OpenInBrowser("https://example.org/download?v=2");

    const QString host = QUrl(CAppSettings::VendorPageUrl("/")).host();
    EXPECT_FALSE(host.isEmpty());
    const std::vector<QUrl> expected = {
        QUrl("https://" + host + "/kvo/index.html"),
        QUrl("https://" + host + "/kvo/kvo_faq.html"),
        QUrl("https://" + host + "/kvo/kvo_download_real.html"),
        QUrl("https://" + host + "/kvo/kvo_download_wmp.html"),
        QUrl("https://" + host + "/kvo/kvo_upgrade.html"),
        QUrl::fromLocalFile("/opt/zen tavo/Help/introduction.html"),
        QUrl("https://example.org/download?v=2"),
    };
    EXPECT_EQ(launcher.Targets(), expected);
}

TEST(VendorSite, TheEnvironmentMayNameAnotherWebSite) {
    qunsetenv("ZENTAVO_VENDOR_URL");
    const QString configured = VendorSiteUrl();
    EXPECT_TRUE(configured.startsWith("https://"));
    EXPECT_FALSE(QUrl(configured).host().isEmpty());
    const struct {
        const char* value;
        QString site;
    } cases[] = {
        {"http://127.0.0.1:8123", "http://127.0.0.1:8123"},
        {"https://mirror.example/", "https://mirror.example"},
        {" http://user:secret@mirror.example:81/a/b?q=1#f ", "http://mirror.example:81"},
        {"ftp://mirror.example", configured},
        {"file:///tmp", configured},
        {"mirror.example", configured},
        {"http://", configured},
        {"", configured},
    };
    for (const auto& c : cases) {
        qputenv("ZENTAVO_VENDOR_URL", c.value);
        EXPECT_EQ(VendorSiteUrl(), c.site) << c.value;
    }
    qputenv("ZENTAVO_VENDOR_URL", "http://127.0.0.1:8123");
    EXPECT_EQ(CAppSettings::VendorPageUrl("/kvo/kvo_faq.html"),
              "http://127.0.0.1:8123/kvo/kvo_faq.html");
    qunsetenv("ZENTAVO_VENDOR_URL");
}

TEST(ProgramPages, TheHelpPageLiesBesideTheProgram) {
    QTemporaryDir dir;
    CMachineStore store(dir.path() + "/registry.reg");
    CLaunchRecorder launcher;
    CAppSettings settings(store, launcher);
    EXPECT_EQ(settings.LocalHelpPath(), GetProgramDirectory() + "Help/introduction.html");
    EXPECT_TRUE(QFileInfo(settings.LocalHelpPath()).isFile()) << "copied there by the build";
}

}  // namespace
