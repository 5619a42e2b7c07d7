#include "app/player_app.h"

// Its InitInstance result becomes the process's exit code.
int main(int argc, char** argv) {
    CPlayerApp app(argc, argv);
    return app.InitInstance();
}
