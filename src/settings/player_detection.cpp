/*
 * Decides whether each player is present from two independent checks against the machine store.
 * Its class key must be there, and its setup key must hold an install marker and a version whose
 * major number meets a minimum. Both checks must pass. Any key that cannot be opened, or any value
 * that is missing or of the wrong type, fails its check, because the read helpers return nullopt
 * for it.
 */
#include "settings/player_detection.h"

#include "platform/machine_store.h"
#include "settings/settings_constants.h"

std::optional<long long> CPlayerDetection::MajorVersion(const QString& version) {
    QString text = version;
    text.replace(',', '.');
    const qsizetype firstDot = text.indexOf('.');
    // No separator at all, or one at the very start, leaves no major number to read.
    if (firstDot <= 0) return std::nullopt;
    const qsizetype secondDot = text.indexOf('.', firstDot + 1);
    // The text is cut at the second separator, or at the first when there is only one.
    // "10,0,0,3646" becomes "10.0", "6.0.12.1040" becomes "6.0", and "7.5" becomes "7".
    text = text.left(secondDot >= 0 ? secondDot : firstDot);
    long long major = 0;
    for (const QChar c : text) {
        // Digits are read until the first non-digit, so "10.0" yields 10. A text that starts with
        // a non-digit yields 0, which no minimum accepts.
        if (c < '0' || c > '9') break;
        major = major * 10 + (c.unicode() - '0');
        if (major > INT32_MAX) return std::nullopt;  // no 32-bit number: unusable
    }
    return major;
}

std::optional<QString> CPlayerDetection::ReadText(const CMachineKey& key, const QString& name) {
    const RegQueryResult result = key.QueryValue(name, kDetectionTextBufferSize);
    if (!result.Ok()) return std::nullopt;
    if (result.type != RegType::Sz && result.type != RegType::ExpandSz &&
        result.type != RegType::MultiSz) {
        return std::nullopt;
    }
    return RegDataToString(result.data);
}

std::optional<std::uint32_t> CPlayerDetection::ReadNumber(const CMachineKey& key,
                                                          const QString& name) {
    // 4 bytes is the size of a REG_DWORD.
    const RegQueryResult result = key.QueryValue(name, 4);
    if (!result.Ok() || result.type != RegType::Dword) return std::nullopt;
    return RegDataToDword(result.data);
}

bool CPlayerDetection::IsWMPInstalled() const {
    bool classRegistered = false;
    if (auto classKey = m_store.OpenKey(kWmpClassKey)) {
        classRegistered = true;
        classKey->Close();
    }

    bool setupPassed = false;
    if (auto setupKey = m_store.OpenKey(kWmpSetupKey)) {
        const auto installed = ReadNumber(*setupKey, kWmpInstalledValue);
        // A marker of any other number, or one stored as text, fails the check without the version
        // being read.
        if (installed && *installed == 1) {
            const auto version = ReadText(*setupKey, kWmpVersionValue);
            const auto major = version ? MajorVersion(*version) : std::nullopt;
            setupPassed = major && *major >= kWmpMinimumMajorVersion;
        }
        setupKey->Close();
    }
    return classRegistered && setupPassed;
}

bool CPlayerDetection::IsRealInstalled() const {
    bool classRegistered = false;
    if (auto classKey = m_store.OpenKey(kRealClassKey)) {
        // For this player the class key must also carry a readable default text value (the empty
        // name); for the other, it is enough that the key opens.
        classRegistered = ReadText(*classKey, QString()).has_value();
        classKey->Close();
    }

    bool setupPassed = false;
    if (auto setupKey = m_store.OpenKey(kRealSetupKey)) {
        const auto install = ReadText(*setupKey, kRealInstallValue);
        // The install marker must equal the success text exactly, case included.
        if (install && *install == QLatin1String(kRealInstallSuccess)) {
            const auto version = ReadText(*setupKey, kRealVersionValue);
            const auto major = version ? MajorVersion(*version) : std::nullopt;
            setupPassed = major && *major >= kRealMinimumMajorVersion;
        }
        setupKey->Close();
    }
    return classRegistered && setupPassed;
}
