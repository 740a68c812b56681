// The monitor's colour profile as the desktop backend reads it from a real X server (the test
// runs under tests/support/with-display), set on the root window by another client as colour
// managers do.
// gtest first: Xlib's None, a macro, would stand in for a name of gtest's own.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/window.h"

namespace {

struct Published {
    const char* name;
    int format;      // 8, 16 or 32 bits an item
    size_t items;    // what is written, 0 for the property deleted
    size_t maxBytes; // what the reader takes at most
    bool read;       // whether the reader takes it
};

const Published cases[] = {
    {"a_profile", 8, 3000, 4096, true},
    {"at_the_most_taken", 8, 4096, 4096, true},
    {"one_byte_too_large", 8, 4097, 4096, false},
    {"of_16_bit_items", 16, 100, 4096, false},
    {"none", 8, 0, 4096, false},
};

void PrintTo(const Published& published, std::ostream* out) {
    *out << published.name;
}

// The display is opened once for the process, as the program does.
class MonitorColourProfile : public testing::TestWithParam<Published> {
  protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(openDisplay());
    }
};

TEST_P(MonitorColourProfile, IsTheRootWindowsIccProfileWithinItsBound) {
    const Published& c = GetParam();
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    const Atom name = XInternAtom(other, "_ICC_PROFILE", False);
    std::vector<uint8_t> bytes(c.items * size_t(c.format / 8));
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 7);
    if (c.items == 0)
        XDeleteProperty(other, DefaultRootWindow(other), name);
    else
        XChangeProperty(other, DefaultRootWindow(other), name, XA_CARDINAL, c.format,
                        PropModeReplace, bytes.data(), int(c.items));
    XSync(other, False);
    const std::vector<uint8_t> profile = monitorColourProfile(c.maxBytes);
    EXPECT_EQ(profile, c.read ? bytes : std::vector<uint8_t>{});
    XDeleteProperty(other, DefaultRootWindow(other), name);
    XCloseDisplay(other);
}

INSTANTIATE_TEST_SUITE_P(Desktop, MonitorColourProfile, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Published>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
