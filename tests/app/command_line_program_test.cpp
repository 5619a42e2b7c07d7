#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>

#include "support/test_environment.h"

// The built program as a script runs it: its exit status says whether it did what the command
// line asked.
TEST(ProgramCommandLine, ExitStatusTellsFailure) {
    if (!test_env::HasRealDisplay()) GTEST_SKIP() << "needs an X server";
    const QString shot = test_env::SandboxDir() + "/shot.png";
    const struct {
        QStringList arguments;
        int exitCode;
        const char* output;  // a part of what it writes
    } cases[] = {
        {{"--screenshot", ""}, 2, "usage: zentavo"},
        {{"--after", "0"}, 2, "usage: zentavo"},
        {{"--screenshot", test_env::SandboxDir() + "/no/such/folder/shot.png", "--after", "0"},
         1,
         "Could not write the screenshot"},
        {{"--screenshot", shot, "--after", "0"}, 0, ""},
    };
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // No session bus: the program must not take the user's media-control name.
    environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral(ZENTAVO_PROGRAM), c.arguments);
        ASSERT_TRUE(program.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(program.readAll());
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), c.exitCode) << output.toStdString();
        EXPECT_TRUE(output.contains(QLatin1String(c.output))) << output.toStdString();
    }
    EXPECT_GT(QFileInfo(shot).size(), 0);
}
