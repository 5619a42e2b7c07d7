/*
 * Maps a library name to one of the two player controls. For that control it writes the
 * machine-store entries that CPlayerDetection looks for, so that detection afterwards finds the
 * control registered. Each write sequence stops at the first write the store refuses and reports
 * false.
 */
#include "settings/player_registration.h"

#include "platform/machine_store.h"
#include "settings/settings_constants.h"

bool PlayerControlFromLibrary(const QString& library, PlayerControl* control) {
    // lastIndexOf gives -1 when there is no separator, so mid(0) keeps the whole name.
    // "C:\x\WMP.DLL" gives "WMP.DLL", which is then compared without regard to case.
    const qsizetype slash = std::max(library.lastIndexOf('\\'), library.lastIndexOf('/'));
    const QString file = library.mid(slash + 1);
    if (file.compare(QLatin1String(kWmpControlLibrary), Qt::CaseInsensitive) == 0) {
        *control = PlayerControl::WindowsMedia;
        return true;
    }
    if (file.compare(QLatin1String(kRealControlLibrary), Qt::CaseInsensitive) == 0) {
        *control = PlayerControl::RealPlayer;
        return true;
    }
    return false;
}

namespace {

bool WriteWindowsMedia(CMachineStore& store) {
    auto classKey = store.CreateKey(kWmpClassKey);
    // The class key's default value holds the control name. The other control's detection reads
    // this default text back, so it must be written as text.
    if (!classKey || classKey->SetString(QString(), kWmpControlName) != RegStatus::Success) {
        return false;
    }
    auto setupKey = store.CreateKey(kWmpSetupKey);
    // The version is written in comma form, which MajorVersion reads as 12, at or above
    // kWmpMinimumMajorVersion (9).
    return setupKey && setupKey->SetString(QString(), kWmpControlName) == RegStatus::Success &&
           setupKey->SetDword(kWmpInstalledValue, 1) == RegStatus::Success &&
           setupKey->SetString(kWmpVersionValue, kWmpControlVersion) == RegStatus::Success;
}

bool WriteRealPlayer(CMachineStore& store) {
    auto classKey = store.CreateKey(kRealClassKey);
    if (!classKey || classKey->SetString(QString(), kRealControlName) != RegStatus::Success) {
        return false;
    }
    auto setupKey = store.CreateKey(kRealSetupKey);
    return setupKey &&
           setupKey->SetString(kRealInstallValue, kRealInstallSuccess) == RegStatus::Success &&
           setupKey->SetString(kRealVersionValue, kRealControlVersion) == RegStatus::Success;
}

}  // namespace

bool RegisterPlayerControl(CMachineStore& store, PlayerControl control) {
    // Every control other than WindowsMedia takes the RealPlayer writes.
    return control == PlayerControl::WindowsMedia ? WriteWindowsMedia(store)
                                                  : WriteRealPlayer(store);
}
