/*
 * Mirrors a registry-export text file in an in-memory map keyed by case-folded path. Refresh
 * rereads the file only when its stamp (device, inode, size, modification and change times)
 * differs from the one last read. Modify takes the flock, rereads under it, applies a change to a
 * copy, and writes that copy through a synced temporary file renamed over the target. CMachineKey
 * handles hold only the store pointer and the key's path and look the key up again on each call,
 * so they see every reload. Sections whose paths the store cannot form are carried through
 * unchanged, and a damaged file is renamed aside while the lock is held.
 */
#include "platform/machine_store.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QtGlobal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <map>
#include <unordered_map>

#include <utility>

namespace {

// The first limit applies to each backslash-separated part of a key path, the second to a value
// name.
constexpr qsizetype kMaxKeyNameLength = 255;
constexpr qsizetype kMaxValueNameLength = 16383;
// A store file is a few kilobytes; anything past this is not one, and is not read.
constexpr qint64 kMaxStoreFileBytes = 16 * 1024 * 1024;

// Tab and newline fall below 0x20 too, so they are refused in names; a newline would break the
// line-based file format.
bool HasControlCharacter(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x20) return true;
    }
    return false;
}

bool IsTextType(RegType type) {
    return type == RegType::Sz || type == RegType::ExpandSz || type == RegType::MultiSz;
}

// An exclusive advisory lock on the store's lock file, held while alive.
class CFileLock {
public:
    // On a failed open or flock the descriptor ends up -1, so callers must check Held before
    // writing; EINTR restarts the wait.
    explicit CFileLock(const QString& path) {
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0) return;
        int result;
        do {
            result = ::flock(m_fd, LOCK_EX);
        } while (result != 0 && errno == EINTR);
        if (result != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~CFileLock() {
        if (m_fd >= 0) ::close(m_fd);  // closing releases the lock
    }
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;

    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// Reads to the end of the file, but no more than maxBytes: false when it is longer or a read
// fails.
bool ReadAll(int fd, QByteArray& out, qint64 maxBytes) {
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // The check comes before the append, so out never grows past maxBytes: with the 16 MiB
        // cap, a file one byte longer fails on its last read.
        if (out.size() + n > maxBytes) return false;
        out.append(buffer, n);
    }
}

// A write may take fewer bytes than asked, so the loop continues from where the last write
// stopped.
bool WriteAll(int fd, const QByteArray& data) {
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += n;
    }
    return true;
}

}  // namespace

// ---- decoding helpers ----

QString RegDataToString(const QByteArray& data) {
    // Bytes with no NUL decode whole; "ab\0cd" gives "ab".
    const qsizetype nul = data.indexOf('\0');
    return QString::fromUtf8(nul < 0 ? data : data.left(nul));
}

// The first empty part ends the list: "a\0b\0\0" gives ["a", "b"], and an empty text in the middle
// also ends it.
QStringList RegDataToStringList(const QByteArray& data) {
    QStringList texts;
    for (const QByteArray& part : data.split('\0')) {
        if (part.isEmpty()) break;
        texts << QString::fromUtf8(part);
    }
    return texts;
}

// The loop starts at the most significant byte data[3]: bytes 01 00 00 00 give 1.
std::optional<std::uint32_t> RegDataToDword(const QByteArray& data) {
    if (data.size() != 4) return std::nullopt;
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(data[i]);
    return value;
}

// ---- CMachineKey ----

CMachineKey::CMachineKey(CMachineKey&& other) noexcept
    : m_store(std::exchange(other.m_store, nullptr)), m_path(std::move(other.m_path)) {}

// The moved-from handle is left closed, as with the move constructor.
CMachineKey& CMachineKey::operator=(CMachineKey&& other) noexcept {
    m_store = std::exchange(other.m_store, nullptr);
    m_path = std::move(other.m_path);
    return *this;
}

// Only the handle is dropped; values are already on disk from when they were set.
void CMachineKey::Close() {
    m_store = nullptr;
}

RegQueryResult CMachineKey::QueryValue(const QString& name, std::uint32_t bufferSize) const {
    RegQueryResult result;
    if (!m_store) {
        result.status = RegStatus::InvalidParameter;
        return result;
    }
    // No Refresh here: reads see the map as last loaded by OpenKey, CreateKey or a write.
    const RegFileKey* key = m_store->FindKey(CMachineStore::Fold(m_path));
    if (!key) return result;  // FileNotFound: the key went away with a replaced file
    const QString folded = CMachineStore::Fold(name);
    for (const RegFileValue& value : key->values) {
        if (CMachineStore::Fold(value.name) != folded) continue;
        result.type = value.type;
        result.size = static_cast<std::uint32_t>(value.data.size());
        // The size is filled in before MoreData is returned, so the caller learns how large a
        // buffer it needs.
        if (result.size > bufferSize) {
            result.status = RegStatus::MoreData;
            return result;
        }
        result.status = RegStatus::Success;
        result.data = value.data;
        return result;
    }
    return result;
}

// UINT32_MAX lets any stored value fit.
RegQueryResult CMachineKey::QueryValue(const QString& name) const {
    return QueryValue(name, UINT32_MAX);
}

RegStatus CMachineKey::SetValue(const QString& name, RegType type, const QByteArray& data) {
    if (!m_store) return RegStatus::InvalidParameter;
    if (name.size() > kMaxValueNameLength || HasControlCharacter(name)) {
        return RegStatus::InvalidParameter;
    }
    // Text is kept as UTF-8; what cannot be decoded is replaced now, so that what is read
    // back later is what was stored.
    const QByteArray stored = IsTextType(type) ? QString::fromUtf8(data).toUtf8() : data;
    const QString path = m_path;
    // Modify rereads the file under the lock first, so another process may have removed the key;
    // AddKeyWithParents then recreates it with its parents.
    return m_store->Modify([&](CMachineStore::KeyMap& keys) {
        RegFileKey& key = CMachineStore::AddKeyWithParents(keys, path);
        const QString folded = CMachineStore::Fold(name);
        for (RegFileValue& value : key.values) {
            if (CMachineStore::Fold(value.name) == folded) {
                // The name keeps its first spelling; only the type and bytes are replaced.
                value = RegFileValue{value.name, type, stored, {}};
                return RegStatus::Success;
            }
        }
        key.values.push_back({name, type, stored, {}});
        return RegStatus::Success;
    });
}

// Little-endian: 0x12345678 is stored as 78 56 34 12, the order RegDataToDword reads.
RegStatus CMachineKey::SetDword(const QString& name, std::uint32_t value) {
    QByteArray data;
    for (int i = 0; i < 4; ++i) data += static_cast<char>((value >> (8 * i)) & 0xFF);
    return SetValue(name, RegType::Dword, data);
}

RegStatus CMachineKey::SetString(const QString& name, const QString& text, RegType type) {
    // The trailing NUL is the one RegDataToString stops at.
    return SetValue(name, type, text.toUtf8() + '\0');
}

// ["a", "b"] becomes "a\0b\0\0"; an empty list becomes a single NUL.
RegStatus CMachineKey::SetMultiString(const QString& name, const QStringList& texts) {
    QByteArray data;
    for (const QString& text : texts) data += text.toUtf8() + '\0';
    data += '\0';
    return SetValue(name, RegType::MultiSz, data);
}

// Reflects whether writes were blocked at the last Refresh; nothing is written here.
RegStatus CMachineKey::Flush() const {
    if (!m_store) return RegStatus::InvalidParameter;
    return m_store->m_writesBlocked ? RegStatus::AccessDenied : RegStatus::Success;
}

QStringList CMachineKey::ValueNames() const {
    QStringList names;
    if (!m_store) return names;
    if (const RegFileKey* key = m_store->FindKey(CMachineStore::Fold(m_path))) {
        for (const RegFileValue& value : key->values) names << value.name;
    }
    return names;
}

// Scans the whole map: for the root the prefix is empty, so every key matches and only those
// without a backslash in the rest are kept.
QStringList CMachineKey::SubkeyNames() const {
    QStringList names;
    if (!m_store) return names;
    const QString prefix = m_path.isEmpty() ? QString() : CMachineStore::Fold(m_path) + '\\';
    for (const auto& [folded, key] : m_store->m_keys) {
        if (folded.isEmpty() || !folded.startsWith(prefix)) continue;
        // The name is cut from the stored spelling, while the match was made on the folded path.
        const QString rest = key.path.mid(prefix.size());
        if (!rest.contains('\\')) names << rest;
    }
    return names;
}

// ---- CMachineStore ----

QString CMachineStore::DefaultFilePath() {
    const QString explicitPath = qEnvironmentVariable("ZENTAVO_REGISTRY");
    if (!explicitPath.isEmpty()) return explicitPath;
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config)) {
        config = QDir::homePath() + QStringLiteral("/.config");
    }
    return config + QStringLiteral("/zentavo/registry.reg");
}

CMachineStore::CMachineStore() : CMachineStore(DefaultFilePath()) {}

// The root always has an entry under the empty folded path, so FindKey("") finds it.
CMachineStore::CMachineStore(QString filePath) : m_filePath(std::move(filePath)) {
    m_keys.emplace(QString(), RegFileKey{});
}

CMachineStore::~CMachineStore() = default;

// Seconds and nanoseconds are combined into nanoseconds, so two writes within the same second
// still give different stamps.
CMachineStore::FileStamp CMachineStore::StampOf(const struct stat& info) {
    return {info.st_dev, info.st_ino, info.st_size,
            info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec,
            info.st_ctim.tv_sec * 1000000000LL + info.st_ctim.tv_nsec};
}

// "\\A\\B\\" gives "A\\B", a lone "\\" gives the root (the empty path), and "A\\\\B" is refused
// for its empty part.
std::optional<QString> CMachineStore::NormalizePath(const QString& path) {
    QString trimmed = path;
    if (trimmed.startsWith('\\')) trimmed.remove(0, 1);
    if (trimmed.endsWith('\\')) trimmed.chop(1);
    if (trimmed.isEmpty()) return QString();
    for (const QString& part : trimmed.split('\\')) {
        if (part.isEmpty() || part.size() > kMaxKeyNameLength || HasControlCharacter(part)) {
            return std::nullopt;
        }
    }
    return trimmed;
}

const RegFileKey* CMachineStore::FindKey(const QString& keyFold) const {
    const auto it = m_keys.find(keyFold);
    return it == m_keys.end() ? nullptr : &it->second;
}

// Existing levels are found through operator[] on their folded paths: creating "Software\\X" when
// "SOFTWARE" exists gives X the path "SOFTWARE\\X".
RegFileKey& CMachineStore::AddKeyWithParents(KeyMap& keys, const QString& path) {
    const QStringList parts = path.isEmpty() ? QStringList() : path.split('\\');
    QString current;
    RegFileKey* key = &keys[QString()];
    for (const QString& part : parts) {
        current = current.isEmpty() ? part : current + '\\' + part;
        key = &keys[Fold(current)];
        if (key->path.isEmpty()) {
            key->path = current;
        } else {
            // Keep the spelling the key was first created with, down to this level.
            current = key->path;
        }
    }
    return *key;
}

std::optional<CMachineKey> CMachineStore::OpenKey(const QString& path) {
    const auto normalized = NormalizePath(path);
    if (!normalized) {
        m_lastStatus = RegStatus::InvalidParameter;
        return std::nullopt;
    }
    // Reloads first, so keys written by another process can be opened.
    Refresh();
    const RegFileKey* key = FindKey(Fold(*normalized));
    if (!key) {
        m_lastStatus = RegStatus::FileNotFound;
        return std::nullopt;
    }
    m_lastStatus = RegStatus::Success;
    return CMachineKey(this, key->path);
}

std::optional<CMachineKey> CMachineStore::CreateKey(const QString& path) {
    const auto normalized = NormalizePath(path);
    if (!normalized) {
        m_lastStatus = RegStatus::InvalidParameter;
        return std::nullopt;
    }
    Refresh();
    // Modify rereads under the lock, so a key that another process created meanwhile is merged
    // with this one and never added twice.
    if (!FindKey(Fold(*normalized))) {
        m_lastStatus = Modify([&](KeyMap& keys) {
            AddKeyWithParents(keys, *normalized);
            return RegStatus::Success;
        });
        if (m_lastStatus != RegStatus::Success) return std::nullopt;
    }
    // Looked up again because Modify replaced the whole map.
    const RegFileKey* key = FindKey(Fold(*normalized));
    if (!key) {
        m_lastStatus = RegStatus::FileNotFound;
        return std::nullopt;
    }
    m_lastStatus = RegStatus::Success;
    return CMachineKey(this, key->path);
}

void CMachineStore::Refresh(bool lockHeld) {
    const QByteArray nativePath = QFile::encodeName(m_filePath);
    // Without waiting: a FIFO in its place would block the open until a writer came.
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // A missing file is an empty store; one that exists but cannot be read must not be
        // replaced by our writes.
        m_writesBlocked = errno != ENOENT;
        // The map is reset to the bare root, and the stamp is dropped so the next Refresh reads
        // again.
        m_keys.clear();
        m_keys.emplace(QString(), RegFileKey{});
        m_foreignKeys.clear();
        m_stamp.reset();
        return;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxStoreFileBytes) {
        // Only a regular file of a store's size is read; anything else stays as it is.
        ::close(fd);
        m_writesBlocked = true;
        m_keys.clear();
        m_keys.emplace(QString(), RegFileKey{});
        m_foreignKeys.clear();
        m_stamp.reset();
        return;
    }
    const FileStamp stamp = StampOf(info);
    // While writes are blocked the file is read again each time, so a repaired file unblocks them.
    if (m_stamp && *m_stamp == stamp && !m_writesBlocked) {
        ::close(fd);
        return;
    }
    QByteArray text;
    const bool read = ReadAll(fd, text, kMaxStoreFileBytes);
    ::close(fd);
    QString reason;
    const auto parsed = read ? ParseRegFile(text, &reason) : std::nullopt;
    // A read that fails keeps the keys loaded before and only blocks writes.
    if (!read) {
        m_writesBlocked = true;
        return;
    }
    if (!parsed) {
        // If the lock cannot be taken, this falls through with lockHeld false: the file is not
        // renamed and writes stay blocked.
        if (!lockHeld) {
            CFileLock lock(LockFilePath());
            if (lock.Held()) {
                Refresh(true);  // read again under the lock: a writer may have replaced it
                return;
            }
        }
        m_keys.clear();
        m_keys.emplace(QString(), RegFileKey{});
        m_foreignKeys.clear();
        m_stamp.reset();
        const QString aside = m_filePath + QStringLiteral(".damaged-") +
                              QDateTime::currentDateTime().toString("yyyyMMdd-hhmmss-zzz");
        // Without the lock no rename is tried; with it, a failed rename also blocks writes.
        m_writesBlocked = !lockHeld || ::rename(nativePath.constData(),
                                                QFile::encodeName(aside).constData()) != 0;
        if (!m_writesBlocked) {
            m_damagedCopy = aside;
            qWarning("Machine store %s could not be read (%s); it was kept as %s",
                     qPrintable(m_filePath), qPrintable(reason), qPrintable(aside));
        }
        return;
    }
    KeyMap keys;
    keys.emplace(QString(), RegFileKey{});
    std::vector<RegFileKey> foreignKeys;
    // Where each value name of a key stands, so that a later line for the same name (in any
    // case, in a repeated section) replaces it without a search.
    std::map<const RegFileKey*, std::unordered_map<QString, size_t>> positions;
    // Sections whose paths fail NormalizePath go to the foreign keys unchanged, keeping their
    // original order.
    for (const RegFileKey& fileKey : *parsed) {
        const auto normalized = NormalizePath(fileKey.path);
        if (!normalized) {
            foreignKeys.push_back(fileKey);
            continue;
        }
        RegFileKey& key = AddKeyWithParents(keys, *normalized);
        // Keyed by the key's address, which stays valid because std::map nodes never move. A
        // repeated section merges: [A] "x"=1 followed by [a] "X"=2 leaves one value "X"=2 in the
        // first one's place.
        std::unordered_map<QString, size_t>& position = positions[&key];
        for (const RegFileValue& value : fileKey.values) {
            const auto [it, added] = position.try_emplace(Fold(value.name), key.values.size());
            if (added)
                key.values.push_back(value);
            else
                key.values[it->second] = value;
        }
    }
    m_keys = std::move(keys);
    m_foreignKeys = std::move(foreignKeys);
    m_stamp = stamp;
    m_writesBlocked = false;
}

// The order is: an unlocked Refresh, then the lock, then a locked Refresh, then the change to a
// copy, then the write.
RegStatus CMachineStore::Modify(const std::function<RegStatus(KeyMap&)>& change) {
    const QFileInfo info(m_filePath);
    if (!QDir().mkpath(info.absolutePath())) return RegStatus::WriteFault;
    // Nothing is made beside what is not a settings file (a device, a FIFO, a folder): not
    // even the lock file.
    Refresh();
    // Checked before the lock, so nothing is created beside a FIFO or device, not even the lock
    // file.
    if (m_writesBlocked) return RegStatus::AccessDenied;
    CFileLock lock(LockFilePath());
    if (!lock.Held()) return RegStatus::WriteFault;
    Refresh(true);
    if (m_writesBlocked) return RegStatus::AccessDenied;
    // The change works on a copy, so a failure leaves m_keys as it was.
    KeyMap keys = m_keys;
    const RegStatus status = change(keys);
    if (status != RegStatus::Success) return status;
    if (!WriteFile(keys)) return RegStatus::WriteFault;
    m_keys = std::move(keys);
    // Take the new file's identity, so that the next open does not read it back in vain.
    struct stat written {};
    // stat follows a symbolic link, as the open in Refresh does, so the stamp matches what the
    // next Refresh sees.
    if (::stat(QFile::encodeName(m_filePath).constData(), &written) == 0) {
        m_stamp = StampOf(written);
    } else {
        m_stamp.reset();
    }
    return RegStatus::Success;
}

QString CMachineStore::WriteProblem() {
    const QString target = WriteTarget();
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return QStringLiteral("its folder cannot be made");
    Refresh();
    if (m_writesBlocked) return QStringLiteral("it is not a settings file that can be read");
    // What a write does: a new file beside the store, and the lock file.
    QByteArray probe = QFile::encodeName(target) + ".tmp-XXXXXX";
    // The probe is created and removed at once; only whether it could be made matters.
    const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0) return QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
    ::unlink(probe.constData());
    if (!CFileLock(LockFilePath()).Held()) return QString::fromLocal8Bit(std::strerror(errno));
    return {};
}

QString CMachineStore::WriteTarget() const {
    // A store that is a symbolic link (to a shared or managed settings file) stays one: the
    // new text replaces the file it names.
    const QFileInfo info(m_filePath);
    if (!info.isSymLink()) return m_filePath;
    const QString resolved = info.canonicalFilePath();  // empty when the link dangles
    return resolved.isEmpty() ? info.symLinkTarget() : resolved;
}

// The map is ordered by folded path, so a parent is written before its children; foreign keys go
// last.
bool CMachineStore::WriteFile(const KeyMap& keys) const {
    std::vector<RegFileKey> ordered;
    for (const auto& [folded, key] : keys) {
        if (folded.isEmpty() && key.values.empty()) continue;  // the bare root needs no section
        ordered.push_back(key);
    }
    ordered.insert(ordered.end(), m_foreignKeys.begin(), m_foreignKeys.end());
    const QByteArray text = FormatRegFile(ordered);

    const QString target = WriteTarget();
    QByteArray tempPath = QFile::encodeName(target) + ".tmp-XXXXXX";
    const int fd = ::mkostemp(tempPath.data(), O_CLOEXEC);
    if (fd < 0) return false;
    // The data is synced before the rename, so the store's name never points at unsynced content.
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    // On any failure the temporary file is removed and the old file stays in place.
    if (::close(fd) != 0 || !written ||
        ::rename(tempPath.constData(), QFile::encodeName(target).constData()) != 0) {
        ::unlink(tempPath.constData());
        return false;
    }
    // Make the rename itself durable.
    const QByteArray dir = QFile::encodeName(QFileInfo(target).absolutePath());
    // A failed directory sync is ignored, because the renamed file is already in place.
    const int dirFd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}
