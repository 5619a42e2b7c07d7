// Any text as a settings store file: parsing never crashes, and a file that parses is written
// back so that parsing it again gives every key and value unchanged.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "platform/machine_store_file.h"

namespace {

bool SameValue(const RegFileValue& a, const RegFileValue& b) {
    return a.name == b.name && a.type == b.type && a.data == b.data && a.fileUtf16 == b.fileUtf16;
}

bool SameKeys(const std::vector<RegFileKey>& a, const std::vector<RegFileKey>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].path != b[i].path || a[i].values.size() != b[i].values.size()) return false;
        for (size_t j = 0; j < a[i].values.size(); ++j) {
            if (!SameValue(a[i].values[j], b[i].values[j])) return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const auto first = ParseRegFile(text, &error);
    if (!first) return 0;
    const QByteArray written = FormatRegFile(*first);
    const auto second = ParseRegFile(written, &error);
    if (!second || !SameKeys(*first, *second)) __builtin_trap();
    return 0;
}
