#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include "platform/launcher.h"

namespace {

// Puts a fake xdg-open first on PATH; it records its arguments and exits with the given code.
class FakeXdgOpen {
public:
    explicit FakeXdgOpen(int exitCode) : m_savedPath(qgetenv("PATH")) {
        QFile script(m_dir.path() + "/xdg-open");
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '%1'; "
                                    "done\nexit %2\n")
                         .arg(ArgsFile())
                         .arg(exitCode)
                         .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", m_dir.path().toUtf8() + ':' + m_savedPath);
    }
    ~FakeXdgOpen() { qputenv("PATH", m_savedPath); }

    QString ArgsFile() const { return m_dir.path() + "/args"; }
    QByteArray Args() const {
        QFile file(ArgsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_savedPath;
};

TEST(DesktopLauncher, PassesTheTargetAsOneArgumentAndReportsTheVerdict) {
    {
        FakeXdgOpen xdgOpen(0);
        CDesktopLauncher launcher;
        EXPECT_TRUE(launcher.Open(QUrl("https://example.org/a b;$(touch x)'\"")));
        EXPECT_TRUE(launcher.Open(QUrl("mailto:support@example.org")));
        EXPECT_EQ(xdgOpen.Args(),
                  "https://example.org/a%20b;$(touch%20x)'%22\nmailto:support@example.org\n");
    }
    {
        FakeXdgOpen noHandler(3);  // xdg-open's "no program found" status
        EXPECT_FALSE(CDesktopLauncher().Open(QUrl("mailto:sales@example.org")));
        EXPECT_EQ(noHandler.Args(), "mailto:sales@example.org\n");
    }
}

TEST(RunProgramAndWait, ReportsTheExitCodeOrThatItCouldNotRun) {
    QTemporaryDir dir;
    const QString marker = dir.path() + "/ran";
    EXPECT_EQ(RunProgramAndWait("/bin/sh", {"-c", "touch \"$0\"; exit 4", marker}), 4);
    EXPECT_TRUE(QFile::exists(marker));
    EXPECT_EQ(RunProgramAndWait("/bin/sh", {"-c", "exit 0"}), 0);
    EXPECT_EQ(RunProgramAndWait(dir.path() + "/missing-program", {}), std::nullopt);
    EXPECT_EQ(RunProgramAndWait("/bin/sh", {"-c", "kill -9 $$"}), std::nullopt);
    EXPECT_EQ(RunProgramAndWait("/bin/sleep", {"10"}, 200), std::nullopt);
}

}  // namespace
