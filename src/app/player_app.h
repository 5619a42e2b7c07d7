#pragma once

#include <QApplication>

// The application: parses the command line, runs the main window and ends with it.
class CPlayerApp : public QApplication {
    Q_OBJECT

public:
    CPlayerApp(int& argc, char** argv);

    // Runs the program; the process's exit status.
    int InitInstance();
};
