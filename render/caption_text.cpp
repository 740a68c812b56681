/*
 * Turns a photo's path or time into its caption; each case that yields no text ends at the empty
 * string.
 */
#include "render/caption_text.h"

#include <ctime>

#include "core/printable_name.h"

std::string captionText(PhotoCaption caption, std::string_view path, int64_t taken) {
    switch (caption) {
    case PhotoCaption::None:
        break;
    case PhotoCaption::Name:
        return printableName(path);
    case PhotoCaption::Date: {
        const time_t when = time_t(taken);
        std::tm date{};
        char text[128];
        // strftime gives 0 when the text does not fit, leaving the buffer's contents unspecified.
        if (taken != 0 && gmtime_r(&when, &date) != nullptr &&
            std::strftime(text, sizeof text, "%x", &date) > 0)
            return text;
        break;
    }
    }
    return "";
}
