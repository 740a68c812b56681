/*
 * Compares two layouts CRTC by CRTC, matched by id, and lists only the differences as a plan. It
 * makes no X calls; the plan is plain data for the caller to apply.
 */
#include "platform/linux/guardian/restore_plan.h"

namespace {

const CrtcLayout* crtcIn(const ScreenLayout& layout, uint64_t crtc) {
    for (const CrtcLayout& candidate : layout.crtcs) {
        if (candidate.crtc == crtc)
            return &candidate;
    }
    return nullptr;
}

// Width and height are left out, as they follow from mode and rotation. Outputs must match in
// order too.
bool sameConfig(const CrtcLayout& a, const CrtcLayout& b) {
    return a.mode == b.mode && a.x == b.x && a.y == b.y && a.rotation == b.rotation &&
           a.outputs == b.outputs;
}

bool fits(const CrtcLayout& crtc, const ScreenLayout& screen) {
    return crtc.mode == 0 || (int64_t(crtc.x) + crtc.width <= screen.size.width &&
                              int64_t(crtc.y) + crtc.height <= screen.size.height);
}

} // namespace

RestorePlan planRestore(const ScreenLayout& saved, const ScreenLayout& found) {
    RestorePlan plan;
    for (const CrtcLayout& now : found.crtcs) {
        const CrtcLayout* before = crtcIn(saved, now.crtc);
        const bool changes = before == nullptr || !sameConfig(*before, now);
        // A changed CRTC that fits the saved screen stays on: 800 x 600 inside 1024 x 768 needs no
        // turning off before the resize.
        if (changes && !fits(now, saved))
            plan.crtcsToDisable.push_back(now.crtc);
    }
    if (saved.size != found.size)
        plan.screenSize = saved.size;
    for (const CrtcLayout& before : saved.crtcs) {
        const CrtcLayout* now = crtcIn(found, before.crtc);
        if (now == nullptr || !sameConfig(before, *now))
            plan.crtcsToSet.push_back(before);
    }
    return plan;
}

bool nothingToRestore(const RestorePlan& plan) {
    return plan.crtcsToDisable.empty() && !plan.screenSize && plan.crtcsToSet.empty();
}
