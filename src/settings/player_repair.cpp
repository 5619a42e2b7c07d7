#include "settings/player_repair.h"

#include <QThread>

#include "platform/launcher.h"
#include "platform/program_directory.h"
#include "platform/user_prompt.h"
#include "settings/app_settings.h"
#include "settings/settings_constants.h"

CPlayerRepair::CPlayerRepair(CAppSettings& settings, CUserPrompt& prompt, QString helperPath)
    : m_settings(settings),
      m_prompt(prompt),
      m_helperPath(helperPath.isEmpty()
                       ? GetProgramDirectory() + QString::fromLatin1(kRegistrationHelperName)
                       : std::move(helperPath)) {}

bool CPlayerRepair::EnsureWMPRegistered(QWidget* owner) {
    return Ensure(&CAppSettings::IsWMPInstalled, kWmpControlLibrary, kMsgWmpMissing, owner);
}

bool CPlayerRepair::EnsureRealRegistered(QWidget* owner) {
    return Ensure(&CAppSettings::IsRealInstalled, kRealControlLibrary, kMsgRealMissing, owner);
}

bool CPlayerRepair::Ensure(bool (CAppSettings::*detect)(), const char* library,
                           const char* failureText, QWidget* owner) {
    if ((m_settings.*detect)()) return true;
    // Registering writes the machine store: when it cannot be written, that is what the user
    // must hear about, once, and not that the player is missing.
    const QString storeProblem = m_settings.StoreWriteProblem();
    if (!storeProblem.isEmpty()) {
        if (!m_bStoreProblemTold)
            m_prompt.Tell(owner, QString::fromLatin1(kMsgStoreNotWritable).arg(storeProblem));
        m_bStoreProblemTold = true;
        return false;
    }
    // The helper's own verdict is not trusted: detection below decides.
    RunProgramAndWait(m_helperPath, {kRegistrationSilentFlag, library}, kRegistrationTimeoutMs);
    QThread::msleep(kRepairSettleMs);
    if ((m_settings.*detect)()) return true;
    m_prompt.Tell(owner, QString::fromLatin1(failureText));
    return false;
}
