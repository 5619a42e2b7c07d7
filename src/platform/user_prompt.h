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
    // When set, the box shows a check box reading checkBoxText under the text, and its state
    // when the box closed is written here (false when nothing was shown).
    bool* checkBoxState = nullptr;
    QString checkBoxText{};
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
// A box is not opened again while the same box is still open (a box's event loop lets the
// events that asked for it arrive again): the repeat is only written to standard error.
class CMessageBoxPrompt final : public CUserPrompt {
public:
    PromptAnswer Show(QWidget* owner, const PromptRequest& request) override;

private:
    std::vector<PromptRequest> m_open;  // the boxes on screen, innermost last
};

// Passes every request on to the prompt that shows it, except while a CPromptDiversion is
// alive: then nothing is shown, the first message is kept for the diverter and questions get
// the diversion's answer. A command from outside the window (the desktop's media keys) runs
// diverted, so that it never waits for the user and can answer with what the user would have
// been told.
class CDivertablePrompt final : public CUserPrompt {
public:
    explicit CDivertablePrompt(CUserPrompt& shown) : m_shown(shown) {}

    PromptAnswer Show(QWidget* owner, const PromptRequest& request) override;

private:
    friend class CPromptDiversion;

    CUserPrompt& m_shown;
    bool m_bDiverted = false;
    PromptAnswer m_questionAnswer = PromptAnswer::No;
    QString m_strFirstMessage;
};

class CPromptDiversion {
public:
    // `questionAnswer` answers the questions asked meanwhile: Yes when they can only confirm
    // what the diverter asked for ("stop what plays and play the new one?").
    CPromptDiversion(CDivertablePrompt& prompt, PromptAnswer questionAnswer);
    ~CPromptDiversion();
    CPromptDiversion(const CPromptDiversion&) = delete;
    CPromptDiversion& operator=(const CPromptDiversion&) = delete;

    // The first message (not question) since the diversion began; empty when none.
    QString FirstMessage() const { return m_prompt.m_strFirstMessage; }

private:
    CDivertablePrompt& m_prompt;
    bool m_bOuter;  // diversions nest; the outermost one ends it
};

// Test double: records every request and answers questions from a queue (then the default).
class CPromptRecorder final : public CUserPrompt {
public:
    PromptAnswer Show(QWidget* owner, const PromptRequest& request) override;

    void QueueAnswer(PromptAnswer answer) { m_answers.push_back(answer); }
    void SetDefaultAnswer(PromptAnswer answer) { m_defaultAnswer = answer; }
    // What the user leaves in a box's check box.
    void SetCheckBoxAnswer(bool checked) { m_bCheckBoxAnswer = checked; }

    const std::vector<PromptRequest>& Requests() const { return m_requests; }
    QStringList Texts() const;
    void Clear() { m_requests.clear(); }

private:
    std::vector<PromptRequest> m_requests;
    std::deque<PromptAnswer> m_answers;
    PromptAnswer m_defaultAnswer = PromptAnswer::Yes;
    bool m_bCheckBoxAnswer = false;
};
