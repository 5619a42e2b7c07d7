/*
 * Carries out one field of a recordset's field exchange. Each typed method funnels into Exchange,
 * which numbers fields by call order. The first pass resolves each name to a column once and
 * caches it in the recordset's m_boundColumns, so every later pass must bind the same fields in
 * the same order. Store copies member values into the edit buffer. Load fills the members from the
 * current row, and Reset, or Load with no current row or no matching column, empties them.
 */
#include "catalogue/dao_recordset.h"

void CFieldExchange::Exchange(const char* name, FieldType type, QVariant value, void* member) {
    // m_nField starts at 0 for each exchange object, so the field number is the position of the
    // call.
    const int field = m_nField++;
    auto& columns = m_recordset.m_boundColumns;
    if (field >= int(columns.size())) {
        // A name that is no column of the set caches -1; that member is skipped on Store and
        // emptied on Load.
        columns.push_back(m_recordset.ColumnIndex(QLatin1String(name)));
    }
    const int column = columns[field];
    switch (m_operation) {
        case Operation::Store:
            if (column >= 0) m_recordset.m_editBuffer[size_t(column)] = value;
            return;
        case Operation::Load:
        case Operation::Reset: {
            const bool fromRow =
                m_operation == Operation::Load && column >= 0 && m_recordset.m_bHaveCurrent;
            // While the query statement still holds the row, the member is filled straight from it
            // without building a QVariant for every column.
            if (fromRow && !m_recordset.m_bValuesRead) {
                m_recordset.LoadMemberFromStatement(column, type, member);
                return;
            }
            const QVariant* source = fromRow ? &m_recordset.m_values[size_t(column)] : nullptr;
            switch (type) {
                case FieldType::Text:
                    *static_cast<QString*>(member) = source ? source->toString() : QString();
                    break;
                case FieldType::Long:
                case FieldType::Flag:
                    *static_cast<qint32*>(member) = source ? source->toInt() : 0;
                    break;
                case FieldType::Integer:
                    *static_cast<qint16*>(member) = source ? qint16(source->toInt()) : qint16(0);
                    break;
                case FieldType::DateTime:
                    *static_cast<QDateTime*>(member) = source ? source->toDateTime() : QDateTime();
                    break;
            }
            return;
        }
    }
}

// The member's value travels only when it is stored; loading and resetting write it.
template <typename T>
void CFieldExchange::ExchangeMember(const char* name, FieldType type, T& value) {
    // Load and Reset pass an invalid QVariant because they only write the member.
    Exchange(name, type, m_operation == Operation::Store ? QVariant(value) : QVariant(), &value);
}

void CFieldExchange::Text(const char* name, QString& value) {
    ExchangeMember(name, FieldType::Text, value);
}
void CFieldExchange::Long(const char* name, qint32& value) {
    ExchangeMember(name, FieldType::Long, value);
}
void CFieldExchange::Integer(const char* name, qint16& value) {
    ExchangeMember(name, FieldType::Integer, value);
}
void CFieldExchange::Flag(const char* name, qint32& value) {
    ExchangeMember(name, FieldType::Flag, value);
}
void CFieldExchange::DateTime(const char* name, QDateTime& value) {
    ExchangeMember(name, FieldType::DateTime, value);
}
