/*
 * Runs printableName over a table of byte strings, expecting readable UTF-8 back unchanged and
 * control characters or malformed bytes as \x escapes, one per byte.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/printable_name.h"

namespace {

TEST(PrintableName, EscapesWhatCouldControlTheTerminal) {
    const struct {
        const char* name;
        // A literal is split where a hex digit follows a \x escape: unsplit, "\x9b31m" would take
        // 9b31 as one escape. Both bytes of a C1 control are escaped, so c2 9b prints as \xc2\x9b.
        std::string given, printed;
    } cases[] = {
        {"plain", "Image1.jpg", "Image1.jpg"},
        {"spaces and quotes", "my 'photos' \"2024\"", "my 'photos' \"2024\""},
        {"UTF-8", "\xc3\xa9t\xc3\xa9 \xe5\x86\x99\xe7\x9c\x9f \xf0\x9f\x93\xb7",
         "\xc3\xa9t\xc3\xa9 \xe5\x86\x99\xe7\x9c\x9f \xf0\x9f\x93\xb7"},
        {"no-break space, the first after the C1 controls",
         "a\xc2\xa0"
         "b",
         "a\xc2\xa0"
         "b"},
        {"a terminal title", "\x1b]0;owned\x07.jpg", "\\x1b]0;owned\\x07.jpg"},
        {"a line break", "one\ntwo\r", "one\\x0atwo\\x0d"},
        {"DEL and tab", "a\x7f\tb", "a\\x7f\\x09b"},
        {"a C1 control in UTF-8",
         "a\xc2\x9b"
         "31m",
         "a\\xc2\\x9b31m"},
        {"a byte that is no UTF-8",
         "a\x9b"
         "31m",
         "a\\x9b31m"},
        {"an overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
        {"a character cut short", "ab\xe5\x86", "ab\\xe5\\x86"},
        {"a lead byte before plain text", "\xe5x", "\\xe5x"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        // EXPECT_EQ doesn't stop the loop, so the trace tells which row failed.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(printableName(c.given), c.printed);
    }
}

} // namespace
