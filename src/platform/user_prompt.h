#pragma once

#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

class QWidget;

enum class PromptIcon { None, Information, Warning, Question, Stop };
enum class PromptButtons { Ok, YesNo };
enum class PromptAnswer { Ok, Yes, No };

// One message box as the user sees it.
struct PromptRequest {
    QString title;
    QString text;
    PromptIcon icon = PromptIcon::None;
    PromptButtons buttons = PromptButtons::Ok;
};

// Every message box of the program goes through this service, so that tests can record the
// exact texts and answer questions from a script. Call it on the GUI thread only.
class CUserPrompt {
public:
    virtual ~CUserPrompt() = default;

    virtual PromptAnswer Show(QWidget* owner, const PromptRequest& request) = 0;

    // An OK box titled with the application's name.
    void Tell(QWidget* owner, const QString& text, PromptIcon icon = PromptIcon::None);
    // A Yes/No question titled with the application's name; true for Yes.
    bool AskYesNo(QWidget* owner, const QString& text, PromptIcon icon = PromptIcon::Question);
};

// The window a message box for `owner` is placed over: the one the user is working in.
QWidget* PromptParentFor(QWidget* owner);

// The real service: modal QMessageBoxes, each also written as one line to standard error.
class CMessageBoxPrompt final : public CUserPrompt {
public:
    PromptAnswer Show(QWidget* owner, const PromptRequest& request) override;
};

// Test double: records every request and answers questions from a queue (then the default).
class CPromptRecorder final : public CUserPrompt {
public:
    PromptAnswer Show(QWidget* owner, const PromptRequest& request) override;

    void QueueAnswer(PromptAnswer answer) { m_answers.push_back(answer); }
    void SetDefaultAnswer(PromptAnswer answer) { m_defaultAnswer = answer; }

    const std::vector<PromptRequest>& Requests() const { return m_requests; }
    QStringList Texts() const;
    void Clear() { m_requests.clear(); }

private:
    std::vector<PromptRequest> m_requests;
    std::deque<PromptAnswer> m_answers;
    PromptAnswer m_defaultAnswer = PromptAnswer::Yes;
};
