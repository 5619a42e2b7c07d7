#include "browse/station_details.h"

#include "browse/browse_texts.h"
#include "catalogue/catalogue_recordsets.h"
#include "catalogue/client_db_manager.h"
#include "catalogue/dao_exception.h"
#include "catalogue/sql_text.h"

namespace {

QString Filled(const char* label, const QString& value) {
    return QLatin1String(label) + QLatin1Char(' ') + value;
}

// The name of the first entry whose id is `id`, or nothing.
const QString* NameForId(const IdNameTable* table, qint32 id) {
    if (!table) return nullptr;
    for (size_t i = 0; i < table->ids.size(); ++i) {
        if (table->ids[i] == id) return &table->names[i];
    }
    return nullptr;
}

// The label with the entry's name, or the label alone when no entry has that id: a station
// without a country must not show the country of the station shown before it.
QString FromLookup(const char* label, const IdNameTable* table, qint32 id) {
    const QString* name = NameForId(table, id);
    return name ? Filled(label, *name) : QLatin1String(label);
}

}  // namespace

StationDetailTexts CStationDetails::EmptyTexts() {
    return {QLatin1String(kDetailLanguage), QLatin1String(kDetailCountry),
            QLatin1String(kDetailCategory), QLatin1String(kDetailType),
            QLatin1String(kDetailDescription)};
}

QString CStationDetails::TypeText(const QString& stationTypeSN) {
    if (stationTypeSN == QLatin1String(kTypeCodeGeneral)) return QLatin1String(kTypeGeneral);
    if (stationTypeSN == QLatin1String(kTypeCodeRecorded)) return QLatin1String(kTypeRecorded);
    if (stationTypeSN == QLatin1String(kTypeCodeClip)) return QLatin1String(kTypeClip);
    return QLatin1String(kTypeLive);
}

bool CStationDetails::Fill(const QString& stationSN, StationDetailTexts& texts) {
    auto recordset = m_catalogue.OpenRecordset(
        TableCode::Station, kSqlStationDetails + SqlText(stationSN) + QLatin1String("'"));
    auto* station = dynamic_cast<CStationRecordset*>(recordset.get());
    // No row is "not found" as much as no recordset: reading fields of an empty set would
    // show the fields of nothing.
    if (!station || station->IsEOF()) return false;
    try {
        texts.language =
            FromLookup(kDetailLanguage, m_catalogue.GetLanguages(), station->m_nLanguageID);
        texts.country =
            FromLookup(kDetailCountry, m_catalogue.GetCountries(), station->m_nCountryID);
        texts.category = FromLookup(kDetailCategory, m_catalogue.GetGenres(), station->m_nGenreID);
        texts.type = TypeText(station->m_strStationTypeSN);
        texts.description = Filled(kDetailDescription, station->m_strUserComments);
        station->Close();
    } catch (const CDaoException& error) {
        m_catalogue.ShowDatabaseError(error);
        return false;
    }
    return true;
}

bool CStationDetails::Clear(StationDetailTexts& texts) {
    if (texts == EmptyTexts()) return false;
    texts = EmptyTexts();
    return true;
}
