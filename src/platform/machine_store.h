#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/stat.h>
#include <sys/types.h>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/machine_store_file.h"

class CMachineStore;

// Decoding helpers for queried bytes: the text up to the first NUL, the NUL-separated texts of
// a multi-string, and a 4-byte little-endian number (nullopt for another size).
QString RegDataToString(const QByteArray& data);
QStringList RegDataToStringList(const QByteArray& data);
std::optional<std::uint32_t> RegDataToDword(const QByteArray& data);

// An open key: a handle on one key of a CMachineStore, which must outlive it. Closed by Close()
// or when destroyed. Value names are compared without regard to case; the empty name is the
// key's default (unnamed) value.
class CMachineKey {
public:
    CMachineKey(CMachineKey&& other) noexcept;
    CMachineKey& operator=(CMachineKey&& other) noexcept;
    CMachineKey(const CMachineKey&) = delete;
    CMachineKey& operator=(const CMachineKey&) = delete;
    ~CMachineKey() = default;

    bool IsOpen() const { return m_store != nullptr; }
    // The key's path as it was first created, without the root ("SOFTWARE\Quorvane\Zentavo").
    QString Path() const { return m_path; }

    // The value's type, size and bytes. Text values come back as UTF-8 with the terminating
    // NUL they were stored with. A value larger than bufferSize gives MoreData.
    RegQueryResult QueryValue(const QString& name, std::uint32_t bufferSize) const;
    RegQueryResult QueryValue(const QString& name) const;  // no buffer limit

    // Stores the bytes under the type given, creating or replacing the value; the store file
    // is rewritten at once. Text types are kept as UTF-8 (invalid sequences are replaced).
    RegStatus SetValue(const QString& name, RegType type, const QByteArray& data);
    RegStatus SetDword(const QString& name, std::uint32_t value);
    RegStatus SetString(const QString& name, const QString& text, RegType type = RegType::Sz);
    RegStatus SetMultiString(const QString& name, const QStringList& texts);

    // Values reach the disk when they are set; Flush only reports whether the key is usable.
    RegStatus Flush() const;
    void Close();

    // Names of the key's values and direct subkeys, in the store's order.
    QStringList ValueNames() const;
    QStringList SubkeyNames() const;

private:
    friend class CMachineStore;

    CMachineKey(CMachineStore* store, QString path) : m_store(store), m_path(std::move(path)) {}

    CMachineStore* m_store = nullptr;
    QString m_path;
};

// The per-machine store of keys and typed values that stands in for HKEY_LOCAL_MACHINE.
// Kept in one text file in the registry-export format ("Windows Registry Editor Version 5.00",
// [HKEY_LOCAL_MACHINE\...] sections, "name"="text", dword:, hex:, hex(2):, hex(7):, @= for
// the default value), UTF-8 encoded; text values in hex form are UTF-16LE as in an export.
// Every change is a locked read-modify-write of the file (flock on "<file>.lock"), written to
// a temporary file, synced and renamed over the old one, so that other processes using the
// same file (the program and the registration helper) never see a half-written file and do
// not lose each other's values. Keys are reloaded from disk when opened.
// A file that cannot be parsed is renamed aside ("<file>.damaged-<timestamp>") and read as
// empty. Use one instance from one thread.
class CMachineStore {
public:
    // $ZENTAVO_REGISTRY when set, else $XDG_CONFIG_HOME/zentavo/registry.reg, with
    // XDG_CONFIG_HOME defaulting to ~/.config.
    static QString DefaultFilePath();

    CMachineStore();  // DefaultFilePath()
    explicit CMachineStore(QString filePath);
    ~CMachineStore();
    CMachineStore(const CMachineStore&) = delete;
    CMachineStore& operator=(const CMachineStore&) = delete;

    QString FilePath() const { return m_filePath; }

    // Paths are relative to the root, separated by backslashes; a leading or trailing
    // backslash is ignored and the empty path is the root itself.
    // OpenKey fails (nullopt) when the key does not exist.
    std::optional<CMachineKey> OpenKey(const QString& path);
    // Opens the key, creating it and any missing parent keys first; nullopt when the path is
    // malformed or the new key could not be written to the file.
    std::optional<CMachineKey> CreateKey(const QString& path);
    // The status OpenKey/CreateKey failed with.
    RegStatus LastStatus() const { return m_lastStatus; }

    // Why changes cannot be written, in a few words ("Permission denied"); empty when they can.
    // Only a regular file of a settings file's size is ever read or replaced: a FIFO, a
    // device or a huge file in its place is left alone, and is such a reason.
    QString WriteProblem();

    // Where the last damaged file was kept aside; empty when none was found.
    QString DamagedCopyPath() const { return m_damagedCopy; }

private:
    friend class CMachineKey;

    using KeyMap = std::map<QString, RegFileKey>;  // by folded path

    struct FileStamp {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = -1;
        long long modifiedNs = 0;
        long long changedNs = 0;
        bool operator==(const FileStamp&) const = default;
    };

    static FileStamp StampOf(const struct stat& info);
    static std::optional<QString> NormalizePath(const QString& path);
    static QString Fold(const QString& name) { return name.toCaseFolded(); }

    // Rereads the file when it changed since it was last read. With lockHeld a damaged file
    // is moved aside at once; without, the lock is taken first.
    void Refresh(bool lockHeld = false);
    // A locked read-modify-write of the file; the in-memory keys change only on success.
    RegStatus Modify(const std::function<RegStatus(KeyMap&)>& change);
    bool WriteFile(const KeyMap& keys) const;
    // The file a write replaces: the store's path, or the file it links to.
    QString WriteTarget() const;
    static RegFileKey& AddKeyWithParents(KeyMap& keys, const QString& path);
    QString LockFilePath() const { return m_filePath + QStringLiteral(".lock"); }

    const RegFileKey* FindKey(const QString& keyFold) const;

    QString m_filePath;
    KeyMap m_keys;
    // Keys of the file whose names this store could not have written (an empty part, a part
    // over 255 characters, a control character): kept as they were and written back.
    std::vector<RegFileKey> m_foreignKeys;
    std::optional<FileStamp> m_stamp;  // of the file last read; nullopt when there was none
    bool m_writesBlocked = false;      // an unreadable or damaged file could not be moved aside
    QString m_damagedCopy;
    RegStatus m_lastStatus = RegStatus::Success;
};
