// Shows every skinned control in one window.
//
//   skin-gallery [--screenshot FILE.png]
//
// With --screenshot the window is drawn once, written to FILE.png and the program exits.
#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include <cstdio>

#include "gallery_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("skin-gallery"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Every skinned control of Zentavo in one window."));
    parser.addHelpOption();
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QStringLiteral("Write what the window shows to <file> and exit."), QStringLiteral("file"));
    parser.addOption(screenshot);
    parser.process(app);

    CGalleryWindow window;
    window.show();
    if (!parser.isSet(screenshot)) return app.exec();

    const QString file = parser.value(screenshot);
    int result = 1;
    QTimer::singleShot(300, &window, [&] {
        if (window.grab().save(file, "PNG")) {
            result = 0;
        } else {
            std::fprintf(stderr, "skin-gallery: cannot write %s\n", qPrintable(file));
        }
        app.quit();
    });
    app.exec();
    return result;
}
