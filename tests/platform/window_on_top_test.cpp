/*
 * Checks WindowSystemAllowsOnTop over four platform names: both Wayland names give false, xcb and
 * offscreen give true.
 */
#include <gtest/gtest.h>

#include <QString>

#include "platform/window_on_top.h"

namespace {

TEST(WindowOnTop, OnlyWaylandLeavesTheStackingToTheCompositor) {
    const std::pair<const char*, bool> cases[] = {
        {"xcb", true}, {"offscreen", true}, {"wayland", false}, {"wayland-egl", false}};
    for (const auto& [platform, allowed] : cases)
        EXPECT_EQ(WindowSystemAllowsOnTop(QString::fromLatin1(platform)), allowed) << platform;
}

}  // namespace
