#pragma once

class CAppSettings;
class CUserPrompt;
class QWidget;

// "Stop what plays and play the new one?", with a "Don't ask again" check box: once the user
// confirms with it ticked, the settings remember it and what plays is stopped without asking
// (Options brings the question back).
class CReplaceQuestion {
public:
    CReplaceQuestion(CAppSettings& settings, CUserPrompt& prompt)
        : m_settings(settings), m_prompt(prompt) {}

    // True when what plays may be stopped for the new stream.
    bool Ask(QWidget* owner);

private:
    CAppSettings& m_settings;
    CUserPrompt& m_prompt;
};
