/*
 * Runs withSwapControlName over a table of extension strings and compares each result with the
 * whole expected string, so order, spacing and a repeated addition all count.
 */
#include "platform/linux/sdl/swap_control_name.h"

#include <gtest/gtest.h>

#include "tests/support/case_name.h"

namespace {

struct NameCase {
    const char* name;
    const char* glx;
    const char* named;
};

// The edge cases pin down the substring search: GLX_EXT_swap_control_tear counts because it
// contains GLX_EXT_swap_control, while GLX_EXT_swap_contro, one letter short, comes back
// unchanged. With all three names present the WGL name still comes once, at the end.
const NameCase nameCases[] = {
    {"none", "", ""},
    {"others_only", "GLX_ARB_create_context GLX_OML_swap_method",
     "GLX_ARB_create_context GLX_OML_swap_method"},
    {"ext", "GLX_EXT_swap_control", "GLX_EXT_swap_control WGL_EXT_swap_control"},
    {"mesa_among_others", "GLX_ARB_create_context GLX_MESA_swap_control GLX_EXT_visual_info",
     "GLX_ARB_create_context GLX_MESA_swap_control GLX_EXT_visual_info WGL_EXT_swap_control"},
    {"sgi", "GLX_SGI_swap_control", "GLX_SGI_swap_control WGL_EXT_swap_control"},
    {"longer_name_holding_one", "GLX_EXT_swap_control_tear",
     "GLX_EXT_swap_control_tear WGL_EXT_swap_control"},
    {"cut_short", "GLX_EXT_swap_contro", "GLX_EXT_swap_contro"},
    {"all_three_named_once", "GLX_EXT_swap_control GLX_MESA_swap_control GLX_SGI_swap_control",
     "GLX_EXT_swap_control GLX_MESA_swap_control GLX_SGI_swap_control WGL_EXT_swap_control"},
};

class SwapControlName : public testing::TestWithParam<NameCase> {};

TEST_P(SwapControlName, IsAddedWhereGLXOffersSwapControl) {
    EXPECT_EQ(withSwapControlName(GetParam().glx), GetParam().named);
}

INSTANTIATE_TEST_SUITE_P(GLX, SwapControlName, testing::ValuesIn(nameCases), CaseName());

} // namespace
