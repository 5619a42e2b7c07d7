/*
 * Tests the prompt layer through three implementations. A recorder keeps every request and answers
 * questions from a queue. The message box prompt shows real modal boxes and writes each one as a
 * line to standard error. A divertable prompt has diversions that hold messages back and answer
 * its questions themselves. The box tests answer each modal box with a QTimer firing every 10 ms
 * that finds the active modal QMessageBox and clicks a button, because each box runs its own event
 * loop. One test also checks the program directory helper.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QCheckBox>
#include <QMessageBox>
#include <QTemporaryFile>
#include <QTimer>

#include <unistd.h>

#include <cstdio>

#include "platform/program_directory.h"
#include "platform/user_prompt.h"

// Tell takes no queued answer, so the queued No goes to the first question. All three calls are
// kept as requests, in order.
TEST(PromptRecorder, RecordsTextsAndAnswersQuestionsFromItsQueue) {
    CPromptRecorder prompt;
    prompt.QueueAnswer(PromptAnswer::No);
    prompt.Tell(nullptr, "First", PromptIcon::Stop);
    EXPECT_FALSE(prompt.AskYesNo(nullptr, "Second?"));
    EXPECT_TRUE(prompt.AskYesNo(nullptr, "Third?"));  // queue empty: default answer Yes

    ASSERT_EQ(prompt.Requests().size(), 3u);
    // A request made without a title carries the program's default title, and the icon given to
    // Tell is kept with it.
    EXPECT_EQ(prompt.Requests()[0].title, "Zentavo");
    EXPECT_EQ(prompt.Requests()[0].icon, PromptIcon::Stop);
    EXPECT_EQ(prompt.Requests()[1].buttons, PromptButtons::YesNo);
    EXPECT_EQ(prompt.Texts(), QStringList({"First", "Second?", "Third?"}));
}

// The check relies on the test binary being named test_platform in the folder that
// GetProgramDirectory returns.
TEST(ProgramDirectory, IsTheTestProgramsFolderWithATrailingSeparator) {
    const QString dir = GetProgramDirectory();
    EXPECT_TRUE(dir.endsWith('/'));
    EXPECT_TRUE(QFileInfo::exists(dir + "test_platform"));
}

TEST(MessageBoxPrompt, WritesEveryBoxAsOneLineToStandardError) {
    QTemporaryFile log;
    ASSERT_TRUE(log.open());
    // stderr is flushed before and after the redirection so buffered output reaches the right
    // descriptor. dup keeps the real standard error so it can be put back at the end.
    std::fflush(stderr);
    const int savedStderr = ::dup(STDERR_FILENO);
    ::dup2(log.handle(), STDERR_FILENO);

    // Answers each box as soon as it is up: Yes to a question, OK otherwise.
    QTimer answer;
    // A tick that finds no modal box returns, so the timer can keep firing between boxes. A box
    // without a Yes button is answered with OK.
    QObject::connect(&answer, &QTimer::timeout, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        QAbstractButton* yes = box->button(QMessageBox::Yes);
        (yes != nullptr ? yes : box->button(QMessageBox::Ok))->click();
    });
    answer.start(10);
    CMessageBoxPrompt prompt;
    // The newline becomes a blank in the log, so each box stays one line, as the expected first
    // entry shows.
    prompt.Tell(nullptr, "First line\nsecond line", PromptIcon::Stop);
    const bool yes = prompt.AskYesNo(nullptr, "Go on?");
    // A request with its own title logs that title in place of the default one.
    prompt.Show(nullptr, {"Error Notification", "no such table: Station"});
    answer.stop();

    std::fflush(stderr);
    ::dup2(savedStderr, STDERR_FILENO);
    ::close(savedStderr);
    EXPECT_TRUE(yes);
    log.seek(0);
    QStringList logged;  // the platform plugin may write warnings of its own
    for (const QByteArray& line : log.readAll().split('\n'))
        if (line.startsWith("zentavo: ")) logged << QString::fromUtf8(line);
    EXPECT_EQ(logged,
              QStringList({"zentavo: Zentavo: First line second line", "zentavo: Zentavo: Go on?",
                           "zentavo: Error Notification: no such table: Station"}));
}

// A box asked with a check box shows it under the text; its state comes back with the answer.
TEST(MessageBoxPrompt, ACheckBoxIsShownAndItsStateReturned) {
    // Both tick values are tried, and state starts as the opposite of tick. The final check
    // therefore passes only if the box's state is written back through the pointer.
    for (const bool tick : {true, false}) {
        QString shown;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Ticks before the box with a check box is up return without clicking.
            if (box == nullptr || box->checkBox() == nullptr) return;
            shown = box->checkBox()->text();
            box->checkBox()->setChecked(tick);
            box->button(QMessageBox::Yes)->click();
        });
        answer.start(10);
        CMessageBoxPrompt prompt;
        bool state = !tick;
        const PromptAnswer answered = prompt.Show(
            nullptr, {"Zentavo", "Stop it?", PromptIcon::Question, PromptButtons::YesNo, &state,
                      "Don't ask again"});
        EXPECT_EQ(answered, PromptAnswer::Yes);
        EXPECT_EQ(shown, "Don't ask again");
        EXPECT_EQ(state, tick);
    }
}

// The second Tell for channel A comes while the identical box is still open and opens nothing.
// Channel B opens a box of its own, so two boxes open in total, not three.
TEST(MessageBoxPrompt, TheSameBoxIsNotOpenedAgainWhileItIsOpen) {
    int opened = 0;  // every box is answered as soon as it is up
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        ++opened;
        box->button(QMessageBox::Ok)->click();
    });
    answer.start(10);
    CMessageBoxPrompt prompt;
    // While the first box is open (its event loop runs) the same failure comes again, then
    // another one.
    QTimer::singleShot(0, [&] {
        prompt.Tell(nullptr, "Channel A is not available now!");
        prompt.Tell(nullptr, "Channel B is not available now!");
    });
    // This Tell opens a box whose modal loop runs the zero-delay single shot, so the nested Tells
    // happen while that box is open.
    prompt.Tell(nullptr, "Channel A is not available now!");
    answer.stop();
    EXPECT_EQ(opened, 2);
}

// CDivertablePrompt wraps another prompt, here a recorder. While a CPromptDiversion lives, nothing
// reaches the wrapped prompt, questions get the diversion's answer, and FirstMessage keeps the
// first text told.
TEST(DivertablePrompt, ADiversionShowsNothingKeepsTheFirstMessageAndAnswersQuestions) {
    CPromptRecorder shown;
    CDivertablePrompt prompt(shown);
    {
        const CPromptDiversion diversion(prompt, PromptAnswer::Yes);
        EXPECT_TRUE(prompt.AskYesNo(nullptr, "Stop it and play the new one?"));
        prompt.Tell(nullptr, "Please select a channel to play!");
        {
            const CPromptDiversion inner(prompt, PromptAnswer::No);  // the outer one decides
            EXPECT_TRUE(prompt.AskYesNo(nullptr, "Again?"));
            prompt.Tell(nullptr, "Unsupported media type!");
        }
        // A later message does not replace the first one kept by the outer diversion.
        prompt.Tell(nullptr, "Third");
        EXPECT_EQ(diversion.FirstMessage(), "Please select a channel to play!");
    }
    // After both diversions end, the wrapped prompt has received nothing, not even the questions.
    EXPECT_TRUE(shown.Texts().isEmpty());
    prompt.Tell(nullptr, "Shown");
    EXPECT_EQ(shown.Texts(), QStringList{"Shown"});
    const CPromptDiversion next(prompt, PromptAnswer::No);
    EXPECT_TRUE(next.FirstMessage().isEmpty()) << "each diversion starts empty";
    EXPECT_FALSE(prompt.AskYesNo(nullptr, "Delete it?"));
}
