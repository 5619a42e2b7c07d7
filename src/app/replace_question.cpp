/*
 * Asks the user, through the prompt, whether the playing stream may be replaced, unless the
 * settings say not to ask; a Yes with the box ticked turns the question off.
 */
#include "app/replace_question.h"

#include "app/app_texts.h"
#include "platform/app_identity.h"
#include "platform/user_prompt.h"
#include "playback/playback_texts.h"
#include "settings/app_settings.h"

bool CReplaceQuestion::Ask(QWidget* owner) {
    // Asking was switched off by an earlier ticked Yes, so replacing is allowed without a prompt.
    if (!m_settings.GetAskBeforeReplacing()) return true;
    bool dontAskAgain = false;
    const PromptRequest question{QString::fromLatin1(kAppName),
                                 QString::fromLatin1(kMsgReplaceStream),
                                 PromptIcon::Question,
                                 PromptButtons::YesNo,
                                 &dontAskAgain,
                                 QString::fromLatin1(kDontAskAgain)};
    const bool replace = m_prompt.Show(owner, question) == PromptAnswer::Yes;
    // Only a Yes is remembered: a remembered No would never let another station play.
    if (replace && dontAskAgain) m_settings.SetAskBeforeReplacing(false);
    return replace;
}
