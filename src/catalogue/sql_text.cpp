#include "catalogue/sql_text.h"

QString SqlText(const QString& value) {
    if (!value.contains(QLatin1Char('\''))) return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return quoted;
}
