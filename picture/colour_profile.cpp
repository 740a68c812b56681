// Colour conversion through Little CMS, at the size the picture is shown: a few milliseconds for
// a screen's pixels.

#include "picture/colour_profile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <lcms2.h>

#include "picture/decoded_pixels.h"

std::vector<uint8_t> displayColourProfile;

namespace {

// What lcms says of a failure, kept by each conversion's own context.
struct LcmsMessage {
    char text[160];
};

void keepMessage(cmsContext context, cmsUInt32Number, const char* text) {
    auto* message = static_cast<LcmsMessage*>(cmsGetContextUserData(context));
    if (message != nullptr && message->text[0] == '\0')
        std::snprintf(message->text, sizeof message->text, "%s", text);
}

// A profile's tables are outside input: each stage of a pipeline is evaluated for every point of
// the grid lcms samples the transform on, so a profile of a great many small stages would cost
// seconds. Real profiles have at most five (curves, matrix, curves, table, curves) in a pipeline.
constexpr cmsUInt32Number maxStages = 16;

bool stagesBounded(cmsHPROFILE profile) {
    const cmsTagSignature tables[] = {cmsSigAToB0Tag, cmsSigAToB1Tag, cmsSigAToB2Tag,
                                      cmsSigBToA0Tag, cmsSigBToA1Tag, cmsSigBToA2Tag,
                                      cmsSigDToB0Tag, cmsSigDToB1Tag, cmsSigDToB2Tag,
                                      cmsSigBToD0Tag, cmsSigBToD1Tag, cmsSigBToD2Tag};
    for (const cmsTagSignature tag : tables) {
        if (!cmsIsTag(profile, tag))
            continue;
        const auto* pipeline = static_cast<const cmsPipeline*>(cmsReadTag(profile, tag));
        if (pipeline == nullptr || cmsPipelineStageCount(pipeline) > maxStages)
            return false;
    }
    return true;
}

// The profile of `bytes`, where it is one of RGB that lcms can convert from or to; null where
// there is none. `damaged` says whether there was one that lcms cannot read or that costs too
// much; a profile of another colour space (a grey picture's, a print's CMYK) is no failure: the
// picture is decoded into RGB apart from it.
cmsHPROFILE openRgbProfile(cmsContext context, const std::vector<uint8_t>& bytes, bool& damaged) {
    damaged = bytes.size() > maxColourProfileBytes;
    if (bytes.empty() || damaged)
        return nullptr;
    cmsHPROFILE profile =
        cmsOpenProfileFromMemTHR(context, bytes.data(), cmsUInt32Number(bytes.size()));
    damaged = profile == nullptr || !stagesBounded(profile);
    if (profile != nullptr && (damaged || cmsGetColorSpace(profile) != cmsSigRgbData)) {
        cmsCloseProfile(profile);
        return nullptr;
    }
    return profile;
}

struct Chromaticities {
    cmsCIExyY white;
    cmsCIExyYTRIPLE primaries;
};

constexpr cmsCIExyY d65{0.3127, 0.3290, 1};
constexpr Chromaticities bt709{d65, {{0.64, 0.33, 1}, {0.30, 0.60, 1}, {0.15, 0.06, 1}}};

// The chromaticities of H.273's colour primaries; BT.709's (sRGB's) for those it leaves
// unspecified or that are no RGB.
Chromaticities primariesOf(uint8_t code) {
    switch (code) {
    case 4: // BT.470 M
        return {{0.310, 0.316, 1}, {{0.67, 0.33, 1}, {0.21, 0.71, 1}, {0.14, 0.08, 1}}};
    case 5: // BT.470 B, G
        return {d65, {{0.64, 0.33, 1}, {0.29, 0.60, 1}, {0.15, 0.06, 1}}};
    case 6: // BT.601, SMPTE 240M
    case 7:
        return {d65, {{0.630, 0.340, 1}, {0.310, 0.595, 1}, {0.155, 0.070, 1}}};
    case 9: // BT.2020, BT.2100
        return {d65, {{0.708, 0.292, 1}, {0.170, 0.797, 1}, {0.131, 0.046, 1}}};
    case 11: // DCI-P3, its own white
        return {{0.314, 0.351, 1}, {{0.680, 0.320, 1}, {0.265, 0.690, 1}, {0.150, 0.060, 1}}};
    case 12: // Display P3
        return {d65, {{0.680, 0.320, 1}, {0.265, 0.690, 1}, {0.150, 0.060, 1}}};
    case 22: // EBU 3213
        return {d65, {{0.630, 0.340, 1}, {0.295, 0.605, 1}, {0.155, 0.077, 1}}};
    default:
        return bt709;
    }
}

// lcms's parametric curve 4: Y = (aX + b)^g for X >= d, cX below.
cmsToneCurve* segmentedCurve(cmsContext context, double g, double a, double b, double c, double d) {
    const cmsFloat64Number parameters[] = {g, a, b, c, d};
    return cmsBuildParametricToneCurve(context, 4, parameters);
}

cmsToneCurve* srgbCurve(cmsContext context) {
    return segmentedCurve(context, 2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045);
}

cmsToneCurve* gammaCurve(cmsContext context, double gamma) {
    const cmsFloat64Number parameters[] = {gamma};
    return cmsBuildParametricToneCurve(context, 1, parameters);
}

// Light above the SDR white (1) brought down under it: the same up to the knee, then bent so that
// it meets 1 only at infinity, with no step in its slope.
double toneMapped(double light) {
    constexpr double knee = 0.7;
    if (light <= knee)
        return light;
    return knee + (1 - knee) * (1 - std::exp(-(light - knee) / (1 - knee)));
}

// The SDR white an HDR picture's light is measured against: BT.2408's reference white, 203
// cd/m2, which HLG puts at 75 % of its signal.
constexpr double referenceWhite = 203;

// BT.2100's PQ: the signal to cd/m2.
double pqLight(double signal) {
    constexpr double m1 = 2610.0 / 16384, m2 = 2523.0 / 4096 * 128, c1 = 3424.0 / 4096,
                     c2 = 2413.0 / 4096 * 32, c3 = 2392.0 / 4096 * 32;
    const double power = std::pow(signal, 1 / m2);
    return 10000 * std::pow(std::max(power - c1, 0.0) / (c2 - c3 * power), 1 / m1);
}

// BT.2100's HLG: the signal to cd/m2 on a 1000 cd/m2 display, its system gamma of 1.2 taken on
// each channel.
double hlgLight(double signal) {
    constexpr double a = 0.17883277, b = 0.28466892, c = 0.55991073;
    const double scene =
        signal <= 0.5 ? signal * signal / 3 : (std::exp((signal - c) / a) + b) / 12;
    return 1000 * std::pow(scene, 1.2);
}

// An HDR transfer as a table: the signal to SDR light, tone-mapped.
cmsToneCurve* hdrCurve(cmsContext context, double (*light)(double)) {
    constexpr int entries = 4096;
    std::vector<cmsFloat32Number> table(entries);
    for (int i = 0; i < entries; ++i)
        table[size_t(i)] =
            cmsFloat32Number(toneMapped(light(double(i) / (entries - 1)) / referenceWhite));
    return cmsBuildTabulatedToneCurveFloat(context, entries, table.data());
}

// H.273's transfer characteristics, from the signal to light; sRGB's for those it leaves
// unspecified.
cmsToneCurve* transferOf(cmsContext context, uint8_t code) {
    switch (code) {
    case 1: // BT.709, BT.601, BT.2020: the inverse of the camera's curve
    case 6:
    case 14:
    case 15:
        return segmentedCurve(context, 1 / 0.45, 1 / 1.099, 0.099 / 1.099, 1 / 4.5, 0.081);
    case 4:
        return gammaCurve(context, 2.2);
    case 5:
        return gammaCurve(context, 2.8);
    case 8:
        return gammaCurve(context, 1);
    case 16:
        return hdrCurve(context, pqLight);
    case 18:
        return hdrCurve(context, hlgLight);
    default:
        return srgbCurve(context);
    }
}

cmsHPROFILE rgbProfile(cmsContext context, const Chromaticities& chromaticities,
                       cmsToneCurve* curve) {
    if (curve == nullptr)
        return nullptr;
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile =
        cmsCreateRGBProfileTHR(context, &chromaticities.white, &chromaticities.primaries, curves);
    cmsFreeToneCurve(curve);
    return profile;
}

bool isSrgbCode(uint8_t primaries, uint8_t transfer) {
    return (primaries == 1 || primaries == 2) && (transfer == 13 || transfer == 2);
}

// PNG's gAMA and cHRM as a profile; sRGB's own, 1 / 2.2 with sRGB's primaries or none, as none.
cmsHPROFILE pngProfile(cmsContext context, const PictureColour& colour) {
    const double* c = colour.chromaticities;
    const bool srgbGamma = colour.gamma == 0 || std::abs(colour.gamma - 1 / 2.2) < 0.005;
    const bool srgbPrimaries = !colour.hasChromaticities ||
                               (std::abs(c[0] - 0.3127) < 0.005 && std::abs(c[1] - 0.329) < 0.005 &&
                                std::abs(c[2] - 0.64) < 0.005 && std::abs(c[3] - 0.33) < 0.005 &&
                                std::abs(c[4] - 0.30) < 0.005 && std::abs(c[5] - 0.60) < 0.005 &&
                                std::abs(c[6] - 0.15) < 0.005 && std::abs(c[7] - 0.06) < 0.005);
    if (srgbGamma && srgbPrimaries)
        return nullptr;
    const Chromaticities chromaticities =
        colour.hasChromaticities
            ? Chromaticities{{c[0], c[1], 1}, {{c[2], c[3], 1}, {c[4], c[5], 1}, {c[6], c[7], 1}}}
            : bt709;
    return rgbProfile(context, chromaticities,
                      colour.gamma > 0 ? gammaCurve(context, 1 / colour.gamma)
                                       : srgbCurve(context));
}

// The picture's own profile; null for sRGB, or where the one it has cannot be used (then
// `damaged` says so).
cmsHPROFILE pictureProfile(cmsContext context, const PictureColour& colour, bool& damaged) {
    damaged = false;
    if (!colour.iccProfile.empty())
        return openRgbProfile(context, colour.iccProfile, damaged);
    if (!isSrgbCode(colour.primaries, colour.transfer)) {
        cmsHPROFILE profile = rgbProfile(context, primariesOf(colour.primaries),
                                         transferOf(context, colour.transfer));
        damaged = profile == nullptr;
        return profile;
    }
    if (colour.gamma != 0 || colour.hasChromaticities)
        return pngProfile(context, colour);
    return nullptr;
}

} // namespace

bool convertColours(DecodedPicture& picture, const PictureColour& colour, PictureFailure& failure) {
    LcmsMessage message{};
    cmsContext context = cmsCreateContext(nullptr, &message);
    if (context == nullptr)
        return writeReason(failure, "Little CMS cannot be set up");
    cmsSetLogErrorHandlerTHR(context, keepMessage);
    bool damaged = false, displayDamaged = false;
    cmsHPROFILE from = pictureProfile(context, colour, damaged);
    cmsHPROFILE to = openRgbProfile(context, displayColourProfile, displayDamaged);
    bool converted = !damaged;
    if (converted && (from != nullptr || to != nullptr)) {
        if (from == nullptr)
            from = cmsCreate_sRGBProfileTHR(context);
        if (to == nullptr)
            to = cmsCreate_sRGBProfileTHR(context);
        cmsHTRANSFORM transform =
            from && to ? cmsCreateTransformTHR(context, from, TYPE_BGRA_8, to, TYPE_BGRA_8,
                                               INTENT_PERCEPTUAL, cmsFLAGS_COPY_ALPHA)
                       : nullptr;
        converted = transform != nullptr;
        if (converted) {
            auto* pixels = const_cast<uint8_t*>(picture.pixels);
            cmsDoTransformLineStride(transform, pixels, pixels, picture.width, picture.height,
                                     picture.pitch, picture.pitch, 0, 0);
            cmsDeleteTransform(transform);
        }
    }
    if (from != nullptr)
        cmsCloseProfile(from);
    if (to != nullptr)
        cmsCloseProfile(to);
    cmsDeleteContext(context);
    if (!converted)
        return writeReason(failure, "its colour profile cannot be used%s%s",
                           message.text[0] != '\0' ? ": " : "", message.text);
    return true;
}
