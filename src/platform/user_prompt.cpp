#include "platform/user_prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QStringList>

#include <algorithm>
#include <cstdio>

#include "platform/app_identity.h"

void CUserPrompt::Tell(QWidget* owner, const QString& text, PromptIcon icon) {
    Show(owner, {kAppName, text, icon, PromptButtons::Ok});
}

bool CUserPrompt::AskYesNo(QWidget* owner, const QString& text, PromptIcon icon) {
    return Show(owner, {kAppName, text, icon, PromptButtons::YesNo}) == PromptAnswer::Yes;
}

namespace {

QMessageBox::Icon ToQtIcon(PromptIcon icon) {
    switch (icon) {
        case PromptIcon::Information:
            return QMessageBox::Information;
        case PromptIcon::Warning:
            return QMessageBox::Warning;
        case PromptIcon::Question:
            return QMessageBox::Question;
        case PromptIcon::Stop:
            return QMessageBox::Critical;
        case PromptIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// One line a user can attach to a support question: "zentavo: <title>: <text>".
void LogToStandardError(const PromptRequest& request) {
    QString line =
        QStringLiteral("zentavo: ") + request.title + QStringLiteral(": ") + request.text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

bool SameBox(const PromptRequest& a, const PromptRequest& b) {
    return a.title == b.title && a.text == b.text && a.icon == b.icon && a.buttons == b.buttons;
}

bool IsUsable(const QWidget* window) {
    return window != nullptr && window->isVisible() && window->isEnabled() &&
           !window->isMinimized();
}

}  // namespace

// The box goes over the window the user is working in: a modal dialog on screen (the search
// dialog while the hidden list reports an empty result), else the owner's window when it is
// on screen and enabled, else the active window. A box over a hidden or disabled window would
// appear where nobody looks, or be disabled with it.
QWidget* PromptParentFor(QWidget* owner) {
    if (QWidget* modal = QApplication::activeModalWidget(); IsUsable(modal)) return modal;
    if (owner != nullptr && IsUsable(owner->window())) return owner->window();
    if (QWidget* active = QApplication::activeWindow(); IsUsable(active)) return active;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (IsUsable(window) && window->windowType() != Qt::ToolTip &&
            window->windowType() != Qt::Popup)
            return window;
    return owner;
}

PromptAnswer CMessageBoxPrompt::Show(QWidget* owner, const PromptRequest& request) {
    LogToStandardError(request);
    const bool question = request.buttons == PromptButtons::YesNo;
    const bool alreadyOpen = std::any_of(m_open.begin(), m_open.end(),
                                         [&](const auto& open) { return SameBox(open, request); });
    if (request.checkBoxState != nullptr) *request.checkBoxState = false;
    // The open box will be answered; a repeated question counts as declined.
    if (alreadyOpen) return question ? PromptAnswer::No : PromptAnswer::Ok;
    QMessageBox box(ToQtIcon(request.icon), request.title, request.text,
                    question ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::Ok,
                    PromptParentFor(owner));
    box.setTextFormat(Qt::PlainText);  // station names and typed text are shown as they are
    if (request.checkBoxState != nullptr)
        box.setCheckBox(new QCheckBox(request.checkBoxText, &box));
    m_open.push_back(request);
    const int result = box.exec();
    m_open.pop_back();
    if (request.checkBoxState != nullptr) *request.checkBoxState = box.checkBox()->isChecked();
    if (!question) return PromptAnswer::Ok;
    return result == QMessageBox::Yes ? PromptAnswer::Yes : PromptAnswer::No;
}

PromptAnswer CDivertablePrompt::Show(QWidget* owner, const PromptRequest& request) {
    if (!m_bDiverted) return m_shown.Show(owner, request);
    if (request.checkBoxState != nullptr) *request.checkBoxState = false;
    if (request.buttons == PromptButtons::YesNo) return m_questionAnswer;
    if (m_strFirstMessage.isEmpty()) m_strFirstMessage = request.text;
    return PromptAnswer::Ok;
}

CPromptDiversion::CPromptDiversion(CDivertablePrompt& prompt, PromptAnswer questionAnswer)
    : m_prompt(prompt), m_bOuter(!prompt.m_bDiverted) {
    if (!m_bOuter) return;
    m_prompt.m_bDiverted = true;
    m_prompt.m_questionAnswer = questionAnswer;
    m_prompt.m_strFirstMessage.clear();
}

CPromptDiversion::~CPromptDiversion() {
    if (m_bOuter) m_prompt.m_bDiverted = false;
}

PromptAnswer CPromptRecorder::Show(QWidget*, const PromptRequest& request) {
    m_requests.push_back(request);
    m_requests.back().checkBoxState = nullptr;  // the caller's, gone after the call
    if (request.checkBoxState != nullptr) *request.checkBoxState = m_bCheckBoxAnswer;
    if (request.buttons == PromptButtons::Ok) return PromptAnswer::Ok;
    if (m_answers.empty()) return m_defaultAnswer;
    const PromptAnswer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

QStringList CPromptRecorder::Texts() const {
    QStringList texts;
    for (const PromptRequest& request : m_requests) texts << request.text;
    return texts;
}
