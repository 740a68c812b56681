#include "platform/linux/guardian/published_layout.h"

namespace {

// The first word, so that words of another kind or version are never taken for a layout.
constexpr uint32_t layoutTag = 0x4f564c31; // "OVL1"

constexpr size_t screenWords = 6;    // tag, width, height, millimetres across and down, CRTCs
constexpr size_t crtcFixedWords = 8; // id, mode, x, y, width, height, rotation, outputs

} // namespace

std::vector<uint32_t> layoutWords(const ScreenLayout& layout) {
    std::vector<uint32_t> words{layoutTag,
                                uint32_t(layout.size.width),
                                uint32_t(layout.size.height),
                                uint32_t(layout.size.mmWidth),
                                uint32_t(layout.size.mmHeight),
                                uint32_t(layout.crtcs.size())};
    // X resource ids have 29 bits, so each fits one word.
    for (const CrtcLayout& crtc : layout.crtcs) {
        words.insert(words.end(),
                     {uint32_t(crtc.crtc), uint32_t(crtc.mode), uint32_t(crtc.x), uint32_t(crtc.y),
                      crtc.width, crtc.height, crtc.rotation, uint32_t(crtc.outputs.size())});
        for (uint64_t output : crtc.outputs)
            words.push_back(uint32_t(output));
    }
    return words;
}

std::optional<ScreenLayout> layoutFromWords(const uint32_t* words, size_t count) {
    if (count < screenWords || words[0] != layoutTag)
        return std::nullopt;
    ScreenLayout layout{
        {int32_t(words[1]), int32_t(words[2]), int32_t(words[3]), int32_t(words[4])}, {}};
    const uint32_t crtcs = words[5];
    size_t at = screenWords;
    for (uint32_t i = 0; i < crtcs; ++i) {
        if (count - at < crtcFixedWords)
            return std::nullopt;
        const uint32_t* w = words + at;
        if (w[6] > UINT16_MAX || count - at - crtcFixedWords < w[7])
            return std::nullopt;
        CrtcLayout crtc{w[0], w[1], int32_t(w[2]), int32_t(w[3]), w[4], w[5], uint16_t(w[6]), {}};
        crtc.outputs.assign(w + crtcFixedWords, w + crtcFixedWords + w[7]);
        at += crtcFixedWords + w[7];
        layout.crtcs.push_back(std::move(crtc));
    }
    if (at != count)
        return std::nullopt;
    return layout;
}
