#include "render/caption_font.h"

#include <algorithm>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

// The fonts a caption may be drawn in, found once: the sans font first, then the fallbacks
// fontconfig sorts after it; each opened when a character first needs it.
struct CaptionFonts {
    bool tried;
    FT_Library library;
    FcFontSet* sorted;
    int32_t count;                // of sorted, the fonts looked at
    std::vector<FT_Face> faces;   // null until opened
    std::vector<bool> unreadable; // tried and not opened
};

CaptionFonts fonts;

// Enough for any script a caption holds; the rest of fontconfig's list is never read.
constexpr int32_t fontsLookedAt = 32;

bool findFonts() {
    if (fonts.tried)
        return fonts.count > 0;
    fonts.tried = true;
    if (FT_Init_FreeType(&fonts.library) != 0)
        return false;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    if (pattern == nullptr)
        return false;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    fonts.sorted = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
    FcPatternDestroy(pattern);
    if (fonts.sorted == nullptr)
        return false;
    fonts.count = std::min(fonts.sorted->nfont, fontsLookedAt);
    fonts.faces.assign(size_t(fonts.count), nullptr);
    fonts.unreadable.assign(size_t(fonts.count), false);
    return fonts.count > 0;
}

FT_Face openFace(int32_t index, int32_t size) {
    if (fonts.faces[index] == nullptr && !fonts.unreadable[index]) {
        FcChar8* file = nullptr;
        int faceIndex = 0;
        FcPattern* font = fonts.sorted->fonts[index];
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch ||
            FcPatternGetInteger(font, FC_INDEX, 0, &faceIndex) != FcResultMatch ||
            FT_New_Face(fonts.library, reinterpret_cast<const char*>(file), faceIndex,
                        &fonts.faces[index]) != 0) {
            fonts.faces[index] = nullptr;
            fonts.unreadable[index] = true;
        }
    }
    FT_Face face = fonts.faces[index];
    if (face != nullptr && FT_Set_Pixel_Sizes(face, 0, FT_UInt(size)) != 0)
        return nullptr;
    return face;
}

// The first font that has the character, at `size`; the sans font (its glyph for a missing
// character) where none has it.
FT_Face faceFor(uint32_t character, int32_t size) {
    for (int32_t i = 0; i < fonts.count; ++i) {
        FcCharSet* characters = nullptr;
        if (FcPatternGetCharSet(fonts.sorted->fonts[i], FC_CHARSET, 0, &characters) ==
                FcResultMatch &&
            FcCharSetHasChar(characters, character)) {
            if (FT_Face face = openFace(i, size))
                return face;
        }
    }
    return openFace(0, size);
}

// The characters of UTF-8 text; a byte that starts no well-formed character is passed over.
std::vector<uint32_t> characters(std::string_view text) {
    std::vector<uint32_t> found;
    for (size_t at = 0; at < text.size();) {
        FcChar32 character = 0;
        const int length = FcUtf8ToUcs4(reinterpret_cast<const FcChar8*>(text.data() + at),
                                        &character, int(text.size() - at));
        if (length > 0)
            found.push_back(character);
        at += length > 0 ? size_t(length) : 1;
    }
    return found;
}

struct Glyph {
    FT_Face face;
    FT_UInt index;
    int32_t advance; // in pixels, as hinted
};

Glyph glyphOf(uint32_t character, int32_t size) {
    FT_Face face = faceFor(character, size);
    if (face == nullptr)
        return {nullptr, 0, 0};
    const FT_UInt index = FT_Get_Char_Index(face, character);
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0)
        return {nullptr, 0, 0};
    return {face, index, int32_t((face->glyph->advance.x + 32) >> 6)};
}

// Adds the glyph's coverage at pen position `x` on the baseline `baseline`, clipped to the line.
void drawGlyph(const Glyph& glyph, int32_t x, int32_t baseline, TextPixels& pixels) {
    if (glyph.face == nullptr || FT_Load_Glyph(glyph.face, glyph.index, FT_LOAD_RENDER) != 0)
        return;
    const FT_GlyphSlot slot = glyph.face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
        return;
    for (int32_t row = 0; row < int32_t(bitmap.rows); ++row) {
        const int32_t y = baseline - slot->bitmap_top + row;
        if (y < 0 || y >= pixels.height)
            continue;
        const unsigned char* from = bitmap.buffer + ptrdiff_t(row) * bitmap.pitch;
        for (int32_t column = 0; column < int32_t(bitmap.width); ++column) {
            const int32_t at = x + slot->bitmap_left + column;
            if (at < 0 || at >= pixels.width)
                continue;
            uint8_t& covered = pixels.coverage[size_t(y) * pixels.width + at];
            covered = std::max(covered, from[column]);
        }
    }
}

} // namespace

bool drawText(std::string_view text, int32_t size, int32_t widest, TextPixels& pixels) {
    pixels = {};
    if (size < 1 || widest < 1 || !findFonts())
        return false;
    const FT_Face sans = openFace(0, size);
    if (sans == nullptr)
        return false;
    const int32_t ascent = int32_t((sans->size->metrics.ascender + 63) >> 6);
    const int32_t descent = int32_t((-sans->size->metrics.descender + 63) >> 6);

    std::vector<Glyph> glyphs;
    int32_t width = 0;
    for (const uint32_t character : characters(text)) {
        glyphs.push_back(glyphOf(character, size));
        width += glyphs.back().advance;
    }
    // Too wide: the fewest characters from the start give way to the ellipsis.
    size_t first = 0;
    if (width > widest) {
        const Glyph ellipsis = glyphOf(0x2026, size);
        while (first < glyphs.size() && width + ellipsis.advance > widest)
            width -= glyphs[first++].advance;
        glyphs.erase(glyphs.begin(), glyphs.begin() + ptrdiff_t(first));
        glyphs.insert(glyphs.begin(), ellipsis);
        width += ellipsis.advance;
    }
    if (width <= 0 || ascent + descent <= 0)
        return false;
    pixels.width = std::min(width, widest);
    pixels.height = ascent + descent;
    pixels.coverage.assign(size_t(pixels.width) * pixels.height, 0);
    int32_t x = 0;
    for (const Glyph& glyph : glyphs) {
        drawGlyph(glyph, x, ascent, pixels);
        x += glyph.advance;
    }
    return true;
}
