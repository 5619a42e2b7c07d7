// make-large-catalogue OUT.dat: writes the benchmarks' 100,000-station catalogue.
#include <QCoreApplication>
#include <QTextStream>

#include "catalogue/dao_exception.h"
#include "large_catalogue.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        err << "usage: make-large-catalogue OUT.dat\n";
        return 2;
    }
    try {
        MakeLargeCatalogue(args[1]);
    } catch (const CDaoException& error) {
        err << error.Description() << Qt::endl;
        return 1;
    }
    return 0;
}
