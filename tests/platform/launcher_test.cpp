#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "platform/launcher.h"

namespace {

// Puts a fake xdg-open first on PATH running the given shell commands; "$@" are its arguments.
class FakeXdgOpen {
public:
    explicit FakeXdgOpen(const QString& body, const QString& interpreter = "/bin/sh")
        : m_savedPath(qgetenv("PATH")) {
        QFile script(m_dir.path() + "/xdg-open");
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(("#!" + interpreter + "\n" + body + "\n").toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", m_dir.path().toUtf8() + ':' + m_savedPath);
    }
    ~FakeXdgOpen() { qputenv("PATH", m_savedPath); }

    // Commands that record the arguments, one a line, in ArgsFile() (written whole at the end).
    static QString Recording(const QString& argsFile) {
        return QStringLiteral(
                   "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '%1.part'; done; "
                   "mv '%1.part' '%1'")
            .arg(argsFile);
    }
    QByteArray WaitForArgs(const QString& argsFile) const {
        QFile file(argsFile);
        if (!QTest::qWaitFor([&] { return file.exists(); }, 10000)) return {};
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_savedPath;
};

TEST(DesktopLauncher, PassesTheTargetAsOneArgumentWithoutWaitingForIt) {
    QTemporaryDir dir;
    const QString args = dir.path() + "/args";
    // It takes a while and then finds no program for the target (xdg-open's status 3): the
    // launcher has long returned, and only not being able to start counts as failure.
    FakeXdgOpen xdgOpen("sleep 1; " + FakeXdgOpen::Recording(args) + "; exit 3");
    CDesktopLauncher launcher;
    EXPECT_TRUE(launcher.Open(QUrl("https://example.org/a b;$(touch x)'\"")));
    EXPECT_FALSE(QFile::exists(args)) << "Open waited for xdg-open";
    EXPECT_EQ(xdgOpen.WaitForArgs(args), "https://example.org/a%20b;$(touch%20x)'%22\n");
}

TEST(DesktopLauncher, FailsWhenXdgOpenCannotBeStarted) {
    QTemporaryDir dir;
    FakeXdgOpen broken("exit 0", dir.path() + "/no-such-interpreter");
    EXPECT_FALSE(CDesktopLauncher().Open(QUrl("mailto:sales@example.org")));
    EXPECT_FALSE(CDesktopLauncher().Open(QUrl()));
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
