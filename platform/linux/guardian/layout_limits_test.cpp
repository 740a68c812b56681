/*
 * Tests layoutFitsScreen against one fixed set of limits. Each case copies the same accepted
 * desktop, changes it through a small function and checks the verdict on the result, so a refusal
 * comes from the change and not from the starting layout. The cases share only constants and can
 * run in any order.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/linux/guardian/layout_limits.h"

namespace {

// A dummy driver's screen: two CRTCs, each for one output, modes 1024 x 768, 800 x 600 and
// 640 x 480; the first CRTC turns, the second does not.
const ScreenLimits limits{320,
                          200,
                          8192,
                          8192,
                          {{0x40, 1024, 768}, {0x41, 800, 600}, {0x42, 640, 480}},
                          {{0x3f, 0x0f | 0x30, {0x50}}, {0x3e, 0x01, {0x51}}}};

// The desktop on it: the first monitor at 1024 x 768, the second off.
const ScreenLayout desktop{
    {1024, 768, 270, 203},
    {{0x3f, 0x40, 0, 0, 1024, 768, 1, {0x50}}, {0x3e, 0, 0, 0, 0, 0, 1, {}}}};

TEST(LayoutLimits, TakesALayoutTheScreenCanHave) {
    const struct {
        const char* name;
        std::function<void(ScreenLayout&)> change;
    } cases[] = {
        {"as it is", [](ScreenLayout&) {}},
        {"both monitors, side by side",
         [](ScreenLayout& l) {
             // The second CRTC starts where the first ends, and 1024 + 800 = 1824 leaves no pixel
             // to spare, so this also covers a CRTC that just touches the screen's edge.
             l.size.width = 1824;
             l.crtcs[1] = {0x3e, 0x41, 1024, 0, 800, 600, 1, {0x51}};
         }},
        {"turned a quarter, mirrored",
         [](ScreenLayout& l) {
             // The screen is turned along with the CRTC, as a height of 1024 would not fit the old
             // 768. Rotation 0x12 is one quarter turn plus a reflection, both within the first
             // CRTC's 0x3f.
             l.size = {768, 1024, 203, 270};
             l.crtcs[0].width = 768, l.crtcs[0].height = 1024, l.crtcs[0].rotation = 0x02 | 0x10;
         }},
        {"in a smaller mode on a larger screen",
         [](ScreenLayout& l) { l.crtcs[0] = {0x3f, 0x42, 100, 50, 640, 480, 1, {0x50}}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that no change carries over into the next.
        ScreenLayout layout = desktop;
        c.change(layout);
        EXPECT_TRUE(layoutFitsScreen(layout, limits));
    }
}

// The size cases are refused before any CRTC is looked at; the others keep a size the server takes
// and fail on the CRTCs. Moving the first CRTC to x = 1 is enough, as 1 + 1024 passes the width of
// 1024.
TEST(LayoutLimits, RefusesALayoutTheScreenCannotHave) {
    const struct {
        const char* name;
        std::function<void(ScreenLayout&)> change;
    } cases[] = {
        {"every monitor off", [](ScreenLayout& l) { l.crtcs[0] = {0x3f, 0, 0, 0, 0, 0, 1, {}}; }},
        {"no CRTC at all", [](ScreenLayout& l) { l.crtcs.clear(); }},
        {"a screen beyond the largest", [](ScreenLayout& l) { l.size.width = 8193; }},
        {"a screen below the smallest", [](ScreenLayout& l) { l.size.height = 199; }},
        {"no millimetres", [](ScreenLayout& l) { l.size.mmWidth = 0; }},
        {"millimetres beyond any screen", [](ScreenLayout& l) { l.size.mmHeight = 2000000; }},
        {"a CRTC the screen has not", [](ScreenLayout& l) { l.crtcs[0].crtc = 0x3d; }},
        {"a CRTC named twice", [](ScreenLayout& l) { l.crtcs[1] = l.crtcs[0]; }},
        {"a mode the server offers not", [](ScreenLayout& l) { l.crtcs[0].mode = 0x43; }},
        {"a mode at another size", [](ScreenLayout& l) { l.crtcs[0].width = 1920; }},
        {"beyond the screen's edge", [](ScreenLayout& l) { l.crtcs[0].x = 1; }},
        {"left of the screen", [](ScreenLayout& l) { l.crtcs[0].x = -1; }},
        {"two rotations at once", [](ScreenLayout& l) { l.crtcs[0].rotation = 0x03; }},
        {"no rotation", [](ScreenLayout& l) { l.crtcs[0].rotation = 0x10; }},
        {"a rotation the CRTC cannot do",
         [](ScreenLayout& l) {
             // Rotation 4 is a half turn, so the sides stay 1024 x 768 and only the rotations of
             // 0x3e, just 0x01, refuse it.
             l.crtcs[0] = {0x3e, 0x40, 0, 0, 1024, 768, 4, {0x51}};
             // The other CRTC takes the id that 0x3e had here, switched off, so the case does not
             // fail for a repeated id.
             l.crtcs[1] = {0x3f, 0, 0, 0, 0, 0, 1, {}};
         }},
        {"a quarter turn at the unturned size", [](ScreenLayout& l) { l.crtcs[0].rotation = 2; }},
        {"an output the CRTC cannot drive", [](ScreenLayout& l) { l.crtcs[0].outputs = {0x51}; }},
        {"on without an output", [](ScreenLayout& l) { l.crtcs[0].outputs.clear(); }},
        {"off with an output", [](ScreenLayout& l) { l.crtcs[1].outputs = {0x51}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenLayout layout = desktop;
        c.change(layout);
        EXPECT_FALSE(layoutFitsScreen(layout, limits));
    }
}

} // namespace
