#include <gtest/gtest.h>

#include <QFileInfo>

#include "platform/program_directory.h"
#include "platform/user_prompt.h"

TEST(PromptRecorder, RecordsTextsAndAnswersQuestionsFromItsQueue) {
    CPromptRecorder prompt;
    prompt.QueueAnswer(PromptAnswer::No);
    prompt.Tell(nullptr, "First", PromptIcon::Stop);
    EXPECT_FALSE(prompt.AskYesNo(nullptr, "Second?"));
    EXPECT_TRUE(prompt.AskYesNo(nullptr, "Third?"));  // queue empty: default answer Yes

    ASSERT_EQ(prompt.Requests().size(), 3u);
    EXPECT_EQ(prompt.Requests()[0].title, "Zentavo");
    EXPECT_EQ(prompt.Requests()[0].icon, PromptIcon::Stop);
    EXPECT_EQ(prompt.Requests()[1].buttons, PromptButtons::YesNo);
    EXPECT_EQ(prompt.Texts(), QStringList({"First", "Second?", "Third?"}));
}

TEST(ProgramDirectory, IsTheTestProgramsFolderWithATrailingSeparator) {
    const QString dir = GetProgramDirectory();
    EXPECT_TRUE(dir.endsWith('/'));
    EXPECT_TRUE(QFileInfo::exists(dir + "test_platform"));
}
