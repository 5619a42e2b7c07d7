#pragma once

#include <QString>

#include <stdexcept>

// An error raised by the catalogue engine: carries the engine's own description, which the
// catalogue gateway shows to the user. Thrown only by the engine adapter (CDaoDatabase,
// CDaoRecordset and the recordset classes); callers of those catch it.
class CDaoException : public std::runtime_error {
public:
    explicit CDaoException(const QString& description, int engineCode = 0)
        : std::runtime_error(description.toStdString()),
          m_strDescription(description),
          m_nEngineCode(engineCode) {}

    const QString& Description() const { return m_strDescription; }
    // The engine's result code (SQLite's), 0 for errors the adapter itself detects.
    int EngineCode() const { return m_nEngineCode; }

private:
    QString m_strDescription;
    int m_nEngineCode;
};
