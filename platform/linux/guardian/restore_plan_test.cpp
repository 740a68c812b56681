#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/linux/guardian/restore_plan.h"

namespace {

// A 1024 x 768 desktop of one output (mode 0x40) as saved, and what a switch to 800 x 600
// (mode 0x41) leaves: SDL shrinks the screen with the mode and scales its millimetres.
const CrtcLayout desktopCrtc{0x3f, 0x40, 0, 0, 1024, 768, 1, {0x42}};
const ScreenLayout desktop{{1024, 768, 270, 203}, {desktopCrtc}};
const CrtcLayout switchedCrtc{0x3f, 0x41, 0, 0, 800, 600, 1, {0x42}};
const ScreenLayout switched{{800, 600, 210, 158}, {switchedCrtc}};

std::vector<uint64_t> crtcs(const std::vector<CrtcLayout>& layouts) {
    std::vector<uint64_t> ids;
    for (const CrtcLayout& layout : layouts)
        ids.push_back(layout.crtc);
    return ids;
}

const CrtcLayout secondCrtc{0x50, 0x40, 1024, 0, 1024, 768, 1, {0x51}};

struct PlanCase {
    const char* name;
    ScreenLayout saved;
    ScreenLayout found;
    std::vector<uint64_t> disabled;
    bool resized;
    std::vector<uint64_t> set;
};

const PlanCase planCases[] = {
    {"as saved", desktop, desktop, {}, false, {}},
    {"the show's switch", desktop, switched, {}, true, {0x3f}},
    // The orderly ending put the mode back but not quite the millimetres.
    {"millimetres only", desktop, {{1024, 768, 268, 201}, {desktopCrtc}}, {}, true, {}},
    // The screen cannot shrink under a CRTC that does not fit: that one goes off first.
    {"a larger mode",
     desktop,
     {{1280, 1024, 338, 270}, {{0x3f, 0x43, 0, 0, 1280, 1024, 1, {0x42}}}},
     {0x3f},
     true,
     {0x3f}},
    {"turned off", desktop, {desktop.size, {{0x3f, 0, 0, 0, 0, 0, 1, {}}}}, {}, false, {0x3f}},
    {"rotated",
     desktop,
     {{768, 1024, 203, 270}, {{0x3f, 0x40, 0, 0, 768, 1024, 2, {0x42}}}},
     {0x3f},
     true,
     {0x3f}},
    // Of two outputs only the one that changed is touched.
    {"one of two",
     {{2048, 768, 540, 203}, {desktopCrtc, secondCrtc}},
     {{2048, 768, 540, 203}, {switchedCrtc, secondCrtc}},
     {},
     false,
     {0x3f}},
    // A CRTC that appeared since is left alone where it fits, turned off where it does not.
    {"a new CRTC inside",
     desktop,
     {desktop.size, {desktopCrtc, {0x60, 0x41, 0, 0, 800, 600, 1, {0x61}}}},
     {},
     false,
     {}},
    {"a new CRTC outside",
     desktop,
     {{2048, 768, 540, 203}, {desktopCrtc, {0x60, 0x40, 1024, 0, 1024, 768, 1, {0x61}}}},
     {0x60},
     true,
     {}},
};

struct RestorePlanning : testing::TestWithParam<PlanCase> {};

TEST_P(RestorePlanning, BringsTheSavedScreenBack) {
    const PlanCase& c = GetParam();
    const RestorePlan plan = planRestore(c.saved, c.found);
    EXPECT_EQ(plan.crtcsToDisable, c.disabled);
    EXPECT_EQ(plan.screenSize.has_value(), c.resized);
    if (plan.screenSize) {
        EXPECT_EQ(*plan.screenSize, c.saved.size);
    }
    EXPECT_EQ(crtcs(plan.crtcsToSet), c.set);
    EXPECT_EQ(nothingToRestore(plan), c.disabled.empty() && !c.resized && c.set.empty());
}

// "a larger mode" as the test's name "ALargerMode".
std::string caseName(const testing::TestParamInfo<PlanCase>& info) {
    std::string name;
    bool upper = true;
    for (const char* c = info.param.name; *c != '\0'; ++c) {
        if (!std::isalnum(static_cast<unsigned char>(*c))) {
            upper = true;
            continue;
        }
        name += upper ? char(std::toupper(static_cast<unsigned char>(*c))) : *c;
        upper = false;
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Layouts, RestorePlanning, testing::ValuesIn(planCases), caseName);

TEST(ScreenLayout, SetsTheCrtcsBackAsSaved) {
    const RestorePlan plan = planRestore(desktop, switched);
    ASSERT_EQ(plan.crtcsToSet.size(), 1u);
    const CrtcLayout& set = plan.crtcsToSet[0];
    EXPECT_EQ(set.mode, 0x40u);
    EXPECT_EQ(set.x, 0);
    EXPECT_EQ(set.y, 0);
    EXPECT_EQ(set.rotation, 1);
    EXPECT_EQ(set.outputs, std::vector<uint64_t>{0x42});
}

} // namespace
