// The main of every test program: a QApplication in a sandboxed environment.
// Built twice: offscreen (the default) and, with ZENTAVO_TEST_NEEDS_DISPLAY, on the X server
// that scripts/test provides through xvfb-run (video and shaped-window tests).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>

#include <clocale>
#include <cstdlib>

#include "support/test_environment.h"

#if defined(ZENTAVO_TEST_NEEDS_DISPLAY) && defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

namespace {
// Mesa's software GL driver keeps two small blocks for the life of the process and is unloaded
// before the leak checker runs, which then cannot tell whose they are. Kept loaded, it is named
// in the report, and tests/sanitize/lsan.supp suppresses it by that name.
void KeepSoftwareGlDriverLoaded() {
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_LAZY | RTLD_NODELETE);
}
}  // namespace
#else
namespace {
void KeepSoftwareGlDriverLoaded() {}
}  // namespace
#endif

int main(int argc, char** argv) {
    test_env::Isolate();
    KeepSoftwareGlDriverLoaded();
#ifdef ZENTAVO_TEST_NEEDS_DISPLAY
    if (std::getenv("DISPLAY") == nullptr)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    else
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
#else
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
#endif
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");  // libmpv refuses other numeric locales
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
