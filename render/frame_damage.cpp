/*
 * Keeps a short history of what recent frames changed and derives two regions from it: what to
 * copy from the still layer into a reused back buffer, and where the new frame differs from the
 * one before. Slot 0 of the history is the frame being drawn, slot k the one k frames earlier.
 * startFrameDamage opens slot 0, so it must run before any mark; regionToCopy runs after
 * markWrittenOver, whose rectangles it cuts out, and frameChanged once all is drawn. Regions may
 * grow larger than needed when rectangles are merged.
 */
#include "render/frame_damage.h"

#include <algorithm>
#include <cstring>

#include "render/drawing_viewport.h"

FrameDamage frameDamage;

PixelRect drawingAreaRect() {
    const Viewport viewport = drawingViewport(displayWindowSize, displayWindowShown);
    return {viewport.x, viewport.y, viewport.width, viewport.height};
}

namespace {

int64_t area(PixelRect rect) {
    return int64_t(rect.width) * rect.height;
}

PixelRect boundingBox(PixelRect a, PixelRect b) {
    const int32_t left = std::min(a.x, b.x), bottom = std::min(a.y, b.y);
    const int32_t right = std::max(a.x + a.width, b.x + b.width);
    const int32_t top = std::max(a.y + a.height, b.y + b.height);
    return {left, bottom, right - left, top - bottom};
}

// Rectangles that do not meet give a width or height of 0, never a negative one; subtract tests
// for that and addRect drops it.
PixelRect clipped(PixelRect rect, PixelRect to) {
    const int32_t left = std::max(rect.x, to.x), bottom = std::max(rect.y, to.y);
    const int32_t right = std::min(rect.x + rect.width, to.x + to.width);
    const int32_t top = std::min(rect.y + rect.height, to.y + to.height);
    return {left, bottom, std::max(right - left, 0), std::max(top - bottom, 0)};
}

void addRegion(WindowRegion& into, const WindowRegion& from) {
    into.whole = into.whole || from.whole;
    for (int32_t i = 0; i < from.count && !into.whole; ++i)
        addRect(into, from.rects[i]);
}

// What the frame drew that a frame drawn over the same layer does not have.
void addDrawn(WindowRegion& into, const DrawnFrame& frame) {
    if (frame.overLayer)
        addRegion(into, frame.drawnOver);
    else
        addRect(into, drawingAreaRect());
}

// The region without the hole: each rectangle that meets it, as the parts of it around the hole.
void subtract(WindowRegion& region, PixelRect hole) {
    if (region.whole || hole.width <= 0 || hole.height <= 0)
        return;
    // Read from a copy, since addRect rebuilds the region while the loop runs.
    const WindowRegion before = region;
    region = {};
    const int32_t holeRight = hole.x + hole.width, holeTop = hole.y + hole.height;
    for (int32_t i = 0; i < before.count; ++i) {
        const PixelRect r = before.rects[i];
        const PixelRect met = clipped(r, hole);
        if (met.width == 0 || met.height == 0) {
            addRect(region, r);
            continue;
        }
        const int32_t right = r.x + r.width, top = r.y + r.height;
        // For a 10 x 10 rectangle at (0, 0) and a 2 x 2 hole at (4, 4): 10 x 4 below, 10 x 4
        // above, 4 x 2 on each side, 96 pixels in all. Where the hole reaches an edge or past it,
        // that strip's size is 0 or negative and addRect drops it.
        addRect(region, {r.x, r.y, r.width, met.y - r.y});                          // below
        addRect(region, {r.x, met.y + met.height, r.width, top - holeTop});         // above
        addRect(region, {r.x, met.y, met.x - r.x, met.height});                     // left
        addRect(region, {met.x + met.width, met.y, right - holeRight, met.height}); // right
    }
}

bool inTheWindowAsNow(const DrawnFrame& frame) {
    return std::memcmp(&frame.size, &displayWindowSize, sizeof frame.size) == 0 &&
           std::memcmp(&frame.shown, &displayWindowShown, sizeof frame.shown) == 0;
}

} // namespace

void addRect(WindowRegion& region, PixelRect rect) {
    if (region.whole || rect.width <= 0 || rect.height <= 0)
        return;
    // A merged rectangle may now merge with another: until none does.
    for (int32_t i = 0; i < region.count;) {
        const PixelRect both = boundingBox(region.rects[i], rect);
        // Merged only where the box costs no more than the two apart: 10 x 10 squares side by side
        // make 200 of 200 and merge; touching only at a corner they make 400 against 200 and stay
        // separate.
        if (area(both) <= area(region.rects[i]) + area(rect)) {
            rect = both;
            region.rects[i] = region.rects[--region.count];
            i = 0;
        } else {
            ++i;
        }
    }
    // With no room left, the last rectangle grows to take this one in, so nothing is lost, though
    // pixels of neither may be included.
    if (region.count == maxRegionRects)
        region.rects[region.count - 1] = boundingBox(region.rects[region.count - 1], rect);
    else
        region.rects[region.count++] = rect;
}

void startFrameDamage() {
    FrameDamage& damage = frameDamage;
    // Moved from the back, since source and target overlap; the oldest frame drops out.
    std::move_backward(damage.frames, damage.frames + keptFrames - 1, damage.frames + keptFrames);
    damage.framesKept = std::min(damage.framesKept + 1, keptFrames);
    DrawnFrame& frame = damage.frames[0];
    frame = {};
    frame.size = displayWindowSize;
    frame.shown = displayWindowShown;
    frame.overLayer = true;
}

void frameDrawnWhole() {
    frameDamage.frames[0].overLayer = false;
}

void layerChanged(const WindowRegion& part) {
    addRegion(frameDamage.frames[0].layerChange, part);
}

void markDrawnOver(PixelRect rect) {
    addRect(frameDamage.frames[0].drawnOver, clipped(rect, drawingAreaRect()));
}

// Kept as given, never merged, which would take in pixels of neither; past the room, left out,
// which only copies more.
void markWrittenOver(PixelRect rect) {
    WindowRegion& written = frameDamage.frames[0].writtenOver;
    rect = clipped(rect, drawingAreaRect());
    if (written.count < maxRegionRects && rect.width > 0 && rect.height > 0)
        written.rects[written.count++] = rect;
}

const WindowRegion& regionToCopy(int32_t backBufferAge) {
    FrameDamage& damage = frameDamage;
    WindowRegion& copy = damage.copied;
    copy = {};
    // framesKept counts the frame being drawn, so an age of 2 needs 3 kept.
    if (backBufferAge < 1 || backBufferAge >= damage.framesKept ||
        !inTheWindowAsNow(damage.frames[backBufferAge])) {
        copy.whole = true;
        return copy;
    }
    addDrawn(copy, damage.frames[backBufferAge]);
    // The frames since then changed the layer; this one has not yet.
    for (int32_t k = 1; k < backBufferAge; ++k)
        addRegion(copy, damage.frames[k].layerChange);
    // Cut out last, since a region added afterwards could bring these pixels back.
    const WindowRegion& written = damage.frames[0].writtenOver;
    for (int32_t i = 0; i < written.count; ++i)
        subtract(copy, written.rects[i]);
    return copy;
}

const WindowRegion& frameChanged() {
    FrameDamage& damage = frameDamage;
    WindowRegion& changed = damage.changed;
    changed = {};
    if (damage.framesKept < 2 || !inTheWindowAsNow(damage.frames[1])) {
        changed.whole = true;
        return changed;
    }
    addRegion(changed, damage.frames[0].layerChange);
    addDrawn(changed, damage.frames[0]);
    // The previous frame's drawing counts too: a roll that moved changes both the place it left
    // and the place it reached.
    addDrawn(changed, damage.frames[1]);
    return changed;
}
