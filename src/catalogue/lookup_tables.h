#pragma once

#include <QString>

#include <vector>

// The cached lookup tables the gateway hands out read-only. Entry i of every array belongs to
// the i-th row the table yielded, in the file's order; count equals every array's size.

struct IdNameTable {
    int count = 0;
    std::vector<qint32> ids;
    std::vector<QString> names;
};

struct CodeNameTable {
    int count = 0;
    std::vector<QString> codes;
    std::vector<QString> names;
};

struct BannerTable {
    int count = 0;
    std::vector<QString> targetCodes;  // BannerTargetSN
    std::vector<qint32> zoneIds;       // ZoneID
    std::vector<QString> urls;         // BannerURL
    std::vector<QString> names;        // BannerName
    std::vector<qint32> frequencies;   // Frequency
    std::vector<qint32> refreshes;     // Refresh, stored 16-bit, widened with its sign
};

struct ModeTypeTable {
    int count = 0;
    std::vector<QString> codes;         // ModeTypeSN
    std::vector<QString> names;         // ModeTypeName
    std::vector<QString> descriptions;  // ModeDescription
};
