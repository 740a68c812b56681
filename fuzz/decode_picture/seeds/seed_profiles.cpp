// The seeds' ICC profiles through Little CMS, each of a few KiB to a few tens, as cameras, editors
// and print workflows embed them.
#include <lcms2.h>

#include "seed_writers.h"

namespace {

// Chromaticity x and y, with a luminance of 1.
constexpr cmsCIExyY d65{0.3127, 0.3290, 1};

// Takes over the profile and closes it whatever happens. Null or a failed save gives an empty
// vector, so the makers below can be nested in this call without checks between.
std::vector<uint8_t> saved(cmsHPROFILE profile) {
    std::vector<uint8_t> bytes;
    cmsUInt32Number size = 0;
    // The first call, with no buffer, only asks for the size; the second fills the bytes.
    if (profile != nullptr && cmsSaveProfileToMem(profile, nullptr, &size) && size > 0) {
        bytes.resize(size);
        if (!cmsSaveProfileToMem(profile, bytes.data(), &size))
            bytes.clear();
    }
    if (profile != nullptr)
        cmsCloseProfile(profile);
    return bytes;
}

// Takes over the curve as well: the profile keeps its own copy, so the curve is freed here whether
// or not a profile was made. The caller closes the profile.
cmsHPROFILE matrixProfile(const cmsCIExyYTRIPLE& primaries, cmsToneCurve* curve, double version) {
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile =
        curve != nullptr ? cmsCreateRGBProfile(&d65, &primaries, curves) : nullptr;
    cmsFreeToneCurve(curve);
    if (profile != nullptr)
        cmsSetProfileVersion(profile, version);
    return profile;
}

// A device of 3 lights (RGB) or 4 inks (CMYK) as a table from its values to Lab, on a grid of
// `side` points each way, between curves (those after it straight, where the tag types want
// them): a scanner's or a printer's profile. Each grid
// point's values are taken for sRGB (the inks simply off white) and measured in Lab.
cmsHPROFILE tableProfile(int channels, int side, double version) {
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM toLab = srgb && lab ? cmsCreateTransform(srgb, TYPE_RGB_DBL, lab, TYPE_Lab_DBL,
                                                           INTENT_RELATIVE_COLORIMETRIC, 0)
                                      : nullptr;
    // The transform no longer needs the profiles once it is made.
    cmsCloseProfile(srgb);
    cmsCloseProfile(lab);
    if (toLab == nullptr)
        return nullptr;
    // `side` to the power of `channels`: 17 points for RGB make 4,913, 9 for CMYK make 6,561.
    unsigned points = 1;
    for (int c = 0; c < channels; ++c)
        points *= unsigned(side);
    std::vector<cmsUInt16Number> table(size_t(points) * 3);
    for (unsigned point = 0; point < points; ++point) {
        // The first channel varies slowest, as lcms lays its grid out.
        double device[4] = {};
        // Reads the point's number as digits in base `side`, the last channel lowest. With 17 a
        // side, point 20 is the digits 0, 1, 3, so the device values are 0, 1/16 and 3/16. `side`
        // must be at least 2, or the division is by zero.
        for (int c = channels - 1, rest = int(point); c >= 0; --c, rest /= side)
            device[c] = double(rest % side) / (side - 1);
        double rgb[3];
        // Each ink takes away its own light and black takes from all three: cyan 0.5 with black
        // 0.5 leaves red 0.25.
        for (int c = 0; c < 3; ++c)
            rgb[c] = channels == 3 ? device[c] : (1 - device[c]) * (1 - device[3]);
        cmsCIELab measured;
        cmsDoTransform(toLab, rgb, &measured, 1);
        // Lab in 16 bits, three values a point; an L of 100 becomes 65,535.
        cmsFloat2LabEncoded(&table[size_t(point) * 3], &measured);
    }
    cmsDeleteTransform(toLab);
    cmsToneCurve* curve = cmsBuildGamma(nullptr, 1.1);
    cmsToneCurve* straight = cmsBuildGamma(nullptr, 1);
    // Four entries serve both cases, as RGB reads only the first three. The stage copies its
    // curves, so sharing one pointer is fine and each curve is freed once.
    cmsToneCurve* curves[4] = {curve, curve, curve, curve};
    cmsToneCurve* after[3] = {straight, straight, straight};
    cmsPipeline* pipeline = cmsPipelineAlloc(nullptr, cmsUInt32Number(channels), 3);
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    cmsMLU* description = cmsMLUalloc(nullptr, 1);
    // The stages run in the order they are inserted: curves on the device values, the grid, then
    // curves on Lab. The pipeline owns a stage once inserted, and a stage that couldn't be
    // allocated is refused, which ends the chain.
    bool made =
        curve && straight && pipeline && profile && description &&
        cmsPipelineInsertStage(
            pipeline, cmsAT_END,
            cmsStageAllocToneCurves(nullptr, cmsUInt32Number(channels), curves)) &&
        cmsPipelineInsertStage(pipeline, cmsAT_END,
                               cmsStageAllocCLut16bit(nullptr, cmsUInt32Number(side),
                                                      cmsUInt32Number(channels), 3,
                                                      table.data())) &&
        cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, after)) &&
        cmsMLUsetASCII(description, "en", "US", channels == 3 ? "Seed scanner" : "Seed press");
    if (made) {
        // Set before the tags, because lcms chooses a tag's type by the profile's version.
        cmsSetProfileVersion(profile, version);
        cmsSetDeviceClass(profile, channels == 3 ? cmsSigInputClass : cmsSigOutputClass);
        cmsSetColorSpace(profile, channels == 3 ? cmsSigRgbData : cmsSigCmykData);
        cmsSetPCS(profile, cmsSigLabData);
        made = cmsWriteTag(profile, cmsSigProfileDescriptionTag, description) &&
               cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ()) &&
               cmsWriteTag(profile, cmsSigAToB0Tag, pipeline);
    }
    // The profile holds copies of what was written to it, so the description and the pipeline are
    // freed on success too.
    if (description != nullptr)
        cmsMLUfree(description);
    if (pipeline != nullptr)
        cmsPipelineFree(pipeline);
    cmsFreeToneCurve(curve);
    cmsFreeToneCurve(straight);
    // A profile lacking any of its tags is dropped, so the caller gets a whole one or null.
    if (!made && profile != nullptr) {
        cmsCloseProfile(profile);
        return nullptr;
    }
    return profile;
}

} // namespace

// Empty both for None and on failure; writers that allow None compare the kind to tell the two
// apart.
std::vector<uint8_t> seedProfile(SeedProfile profile) {
    switch (profile) {
    case SeedProfile::DisplayP3: {
        // In lcms's order for type 4: exponent, a, b, c, d. From d up it is (a * x + b) to the
        // exponent, below it c * x: 0.04 / 12.92 is about 0.0031.
        const cmsFloat64Number srgbCurve[] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
        return saved(matrixProfile({{0.680, 0.320, 1}, {0.265, 0.690, 1}, {0.150, 0.060, 1}},
                                   cmsBuildParametricToneCurve(nullptr, 4, srgbCurve), 4.3));
    }
    case SeedProfile::AdobeRgb:
        // 563 / 256 is 2.19921875, which a v2 curve's 8.8 fixed point holds exactly.
        return saved(matrixProfile({{0.64, 0.33, 1}, {0.21, 0.71, 1}, {0.15, 0.06, 1}},
                                   cmsBuildGamma(nullptr, 563.0 / 256), 2.1));
    case SeedProfile::RgbTable:
        return saved(tableProfile(3, 17, 2.1));
    case SeedProfile::Grey: {
        cmsToneCurve* curve = cmsBuildGamma(nullptr, 2.2);
        // The profile copies the curve, as in matrixProfile; if either is null, saved gives empty
        // bytes.
        cmsHPROFILE grey = curve != nullptr ? cmsCreateGrayProfile(&d65, curve) : nullptr;
        cmsFreeToneCurve(curve);
        return saved(grey);
    }
    case SeedProfile::Cmyk:
        // Four channels make the grid grow fast: 9 a side takes 39,366 bytes of 16-bit Lab, where
        // 17 would take about half a megabyte.
        return saved(tableProfile(4, 9, 4.3));
    case SeedProfile::None:
        break;
    }
    return {};
}
