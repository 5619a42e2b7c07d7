#pragma once

#include <QString>

#include <cstdint>
#include <optional>

class CMachineKey;
class CMachineStore;

// Decides from the machine store whether each player's software is installed and registered.
// Unreadable keys and values simply count as not installed; nothing is reported.
class CPlayerDetection {
public:
    explicit CPlayerDetection(CMachineStore& store) : m_store(store) {}

    bool IsWMPInstalled() const;
    bool IsRealInstalled() const;

    // The major version of a version text such as "10,0,0,3646" or "6.0.12.1040"; nullopt
    // when the text has no usable separator.
    static std::optional<long long> MajorVersion(const QString& version);

private:
    // A text value (REG_SZ, REG_EXPAND_SZ or REG_MULTI_SZ) that fits the detection buffer.
    static std::optional<QString> ReadText(const CMachineKey& key, const QString& name);
    // A REG_DWORD value.
    static std::optional<std::uint32_t> ReadNumber(const CMachineKey& key, const QString& name);

    CMachineStore& m_store;
};
