#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// Value types, numbered as the Windows registry numbers them. Other type codes may be stored
// and read back too (they travel as hex(N): in the file).
enum class RegType : std::uint32_t {
    None = 0,
    Sz = 1,
    ExpandSz = 2,
    Binary = 3,
    Dword = 4,
    MultiSz = 7,
};

// Results, numbered as the Win32 error codes they stand for.
enum class RegStatus : long {
    Success = 0,
    FileNotFound = 2,       // no such key or value
    AccessDenied = 5,       // the store file cannot be read safely, so it is never overwritten
    WriteFault = 29,        // the store file could not be written
    InvalidParameter = 87,  // malformed key path or value name
    MoreData = 234,         // the value is larger than the caller's buffer
};

// What a query reports: the status, the stored type and size, and the bytes when they fit.
// On MoreData the type and size are filled in and the bytes are empty, as RegQueryValueEx does.
struct RegQueryResult {
    RegStatus status = RegStatus::FileNotFound;
    RegType type = RegType::None;
    std::uint32_t size = 0;
    QByteArray data;

    bool Ok() const { return status == RegStatus::Success; }
};

// One value and one key as they stand in the store file.
struct RegFileValue {
    QString name;  // empty for the default value
    RegType type = RegType::None;
    QByteArray data;  // text types: UTF-8 with the NULs they were stored with
    // A text value whose UTF-16 form in the file has no exact UTF-8 equal (a lone surrogate):
    // those bytes, written back as they were read. Empty otherwise.
    QByteArray fileUtf16;
};

struct RegFileKey {
    QString path;                      // relative to HKEY_LOCAL_MACHINE, as first created
    std::vector<RegFileValue> values;  // in the order they were first set
};

// The file's first line.
inline constexpr char kRegFileHeader[] = "Windows Registry Editor Version 5.00";
// The root every section of the file names.
inline constexpr char kRegFileRoot[] = "HKEY_LOCAL_MACHINE";

// The text of a store file holding these keys, in the given order.
QByteArray FormatRegFile(const std::vector<RegFileKey>& keys);

// The keys of a store file, in file order; nullopt with a reason when the text is not a
// well-formed store file. An empty text is an empty store.
std::optional<std::vector<RegFileKey>> ParseRegFile(const QByteArray& text, QString* error);
