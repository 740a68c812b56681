#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "picture/picture.h"

// The colours a picture is shown in: what its file says its numbers mean, converted with Little
// CMS to the monitor's own profile, or to sRGB.

// The profile every picture is converted to: the monitor's own ICC profile, as the desktop
// publishes it, or empty for sRGB. A process-wide setting: set once by the program's start
// before the first picture is decoded, and only read from then on, by every decode on whichever
// thread (a process that decodes for another is handed the same bytes before its first decode).
extern std::vector<uint8_t> displayColourProfile;

// The largest ICC profile read from a picture or the desktop: 4 MiB. A camera's or a monitor's
// is a few KiB; a printer's with large tables, 1 to 3 MiB.
inline constexpr size_t maxColourProfileBytes = size_t{4} << 20;

// What a picture file says its numbers are in; as it is made (all empty), sRGB.
struct PictureColour {
    // An ICC profile (JPEG's APP2, PNG's iCCP, WebP's ICCP, HEIF's colr, TIFF's tag).
    std::vector<uint8_t> iccProfile;
    // Where there is none: colour primaries and transfer characteristics as HEIF's and AVIF's
    // nclx gives them, code points of ITU-T H.273 (1 BT.709, 9 BT.2020, 12 Display P3; 13 sRGB,
    // 1 BT.709, 16 PQ, 18 HLG), 2 for unspecified.
    uint8_t primaries = 2;
    uint8_t transfer = 2;
    // Where there is neither: PNG's gAMA (the file's gamma, as 0.45455 for 1 / 2.2; 0 for none)
    // and cHRM (the white point's, red's, green's and blue's x and y).
    double gamma = 0;
    bool hasChromaticities = false;
    double chromaticities[8] = {};
};

// Converts the picture's pixels (blue, green, red; the fourth byte left as it is), in place, from
// the colours the file says to the display's profile. A picture in sRGB shown on a display
// without a profile is left untouched. False, with the reason, where the picture's profile cannot
// be read or used (damaged, of another colour space than RGB, or too complex to be worth its
// cost); a display profile that cannot be used counts as sRGB.
bool convertColours(DecodedPicture& picture, const PictureColour& colour, PictureFailure& failure);
