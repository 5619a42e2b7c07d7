#pragma once

#include <QString>

#include "catalogue/catalogue_settings.h"
#include "catalogue/client_db_manager.h"
#include "platform/user_prompt.h"

// A large, deterministic catalogue for benchmarks: 100,000 stations (or as many as the shape
// says) over about 250
// countries, 30 genres, 300 languages and 5 station types; every lookup table filled, one
// UpdateDB row, one favourite group. About one station in ten has "News" in its name, and
// exactly kRareKeywordCount stations carry the rare keyword in their comments.
struct LargeCatalogueShape {
    int stations = 100000;
    int countries = 250;
    int genres = 30;
    int languages = 300;
    int stationTypes = 5;
};

inline constexpr char kCommonKeyword[] = "news";
inline constexpr char kRareKeyword[] = "zanzibar";
inline constexpr int kRareKeywordCount = 7;

// Writes a new catalogue file at `path` (which must not exist), keyed with the catalogue
// password. Throws CDaoException on an engine error.
void MakeLargeCatalogue(const QString& path, const LargeCatalogueShape& shape = {});

class QTemporaryDir;

// The catalogue a benchmark runs on: the file ZENTAVO_LARGE_CATALOGUE names when it exists,
// else a new one made in `dir` (announced on standard error: it takes a while).
QString FindOrMakeLargeCatalogue(const QTemporaryDir& dir);

// A gateway on a catalogue file with its lookup tables loaded, as after start-up.
class CLoadedCatalogue {
public:
    explicit CLoadedCatalogue(const QString& path) : m_db(path, CataloguePassword(), m_prompt) {
        m_db.LoadLookupTables();
    }
    CClientDBManager& Db() { return m_db; }

private:
    CPromptRecorder m_prompt;
    CClientDBManager m_db;
};

// The catalogue the benchmarks of a program built with large_catalogue_main.cpp run on.
const QString& LargeCataloguePath();
