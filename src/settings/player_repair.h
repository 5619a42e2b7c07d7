#pragma once

#include <QString>

class CAppSettings;
class CUserPrompt;
class QWidget;

// Makes sure a player's software is registered before it is used: when detection fails, runs
// the registration helper once, hidden, waits for it, detects again, and tells the user to
// install the player when that did not help. When the machine store cannot be written there
// is nothing to repair: the user is told that, once.
class CPlayerRepair {
public:
    // helperPath: the registration helper; empty means "zentavo-regsvr" beside the program.
    CPlayerRepair(CAppSettings& settings, CUserPrompt& prompt, QString helperPath = {});

    // True when the player may be used.
    bool EnsureWMPRegistered(QWidget* owner = nullptr);
    bool EnsureRealRegistered(QWidget* owner = nullptr);

    QString HelperPath() const { return m_helperPath; }

private:
    bool Ensure(bool (CAppSettings::*detect)(), const char* library, const char* failureText,
                QWidget* owner);

    CAppSettings& m_settings;
    CUserPrompt& m_prompt;
    QString m_helperPath;
    bool m_bStoreProblemTold = false;
};
