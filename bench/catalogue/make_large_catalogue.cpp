// make-large-catalogue OUT.dat [STATIONS]: writes the benchmarks' catalogue, 100,000 stations
// unless told another number.
#include <QCoreApplication>
#include <QTextStream>

#include "catalogue/dao_exception.h"
#include "large_catalogue.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments();
    LargeCatalogueShape shape;
    // One or two arguments must follow the program name. A station count that is not a number
    // clears valid through toInt, and a zero or negative count is refused too; both exit with 2.
    bool valid = args.size() == 2 || args.size() == 3;
    if (args.size() == 3) shape.stations = args[2].toInt(&valid);
    if (!valid || shape.stations <= 0) {
        err << "usage: make-large-catalogue OUT.dat [STATIONS]\n";
        return 2;
    }
    // An engine error prints its description and exits with 1.
    try {
        MakeLargeCatalogue(args[1], shape);
    } catch (const CDaoException& error) {
        err << error.Description() << Qt::endl;
        return 1;
    }
    return 0;
}
