#include "core/printable_name.h"

#include <cstdio>

namespace {

// The length of the well-formed UTF-8 character at `at`, 0 where there is none. Lead bytes that
// only an overlong or out-of-range character would start with (0xC0, 0xC1, 0xF5 on) start none.
size_t characterLength(std::string_view text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const size_t length = lead < 0x80                   ? 1
                          : lead >= 0xC2 && lead < 0xE0 ? 2
                          : lead >= 0xE0 && lead < 0xF0 ? 3
                          : lead >= 0xF0 && lead < 0xF5 ? 4
                                                        : 0;
    if (length == 0 || at + length > text.size())
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

bool controls(std::string_view character) {
    const auto first = static_cast<unsigned char>(character[0]);
    return first < 0x20 || first == 0x7F ||
           (first == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0); // U+0080 to U+009F
}

} // namespace

std::string printableName(std::string_view name) {
    std::string printable;
    for (size_t at = 0; at < name.size();) {
        const size_t length = characterLength(name, at);
        const std::string_view character = name.substr(at, length == 0 ? 1 : length);
        if (length == 0 || controls(character)) {
            for (const char byte : character) {
                char escaped[5];
                std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(byte));
                printable += escaped;
            }
        } else {
            printable += character;
        }
        at += character.size();
    }
    return printable;
}
