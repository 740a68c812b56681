#pragma once

#include <cstdint>

#include "platform/window.h"

// Presenting a drawn frame.

// The display window's device context, as the backend made it.
struct DeviceContextRecord;
using DeviceContext = DeviceContextRecord*;

// A part of a window: all of it, or these rectangles (which may overlap), or none of it when
// there are none; counted from the window's bottom-left corner, as OpenGL counts its pixels.
inline constexpr int32_t maxRegionRects = 64;
struct WindowRegion {
    bool whole;
    int32_t count;
    PixelRect rects[maxRegionRects];
};

// Presents the back buffer of the window's device context, whose frame differs from the one
// presented last only within `changed`; may wait for the display's refresh. Where the window
// system can present a part of a window, and no swap interval asks for the refresh, only the
// changed part is presented, and nothing where nothing changed; the whole window where the
// desktop took some of its pixels since the last present (it was covered and uncovered). Else the
// whole back buffer, as a plain swap.
void swapBuffers(DeviceContext deviceContext, const WindowRegion& changed);

// How many swapBuffers ago the frame that the back buffer holds now was presented: 1 for the
// frame presented last, 2 for the one before it, and so on; 0 where what it holds is not known
// (before the first present, where the window system does not tell). The content is of the size
// the window had then: a window whose size changed since holds nothing to go by. Never waits.
int32_t backBufferAge(DeviceContext deviceContext);

// Whether a frame presented through the device context now would be seen: false while its
// window, or the window it is drawn in, is unmapped or wholly covered by other windows, as the
// desktop's events that pumpEvents has taken tell; true where the desktop tells neither. The
// event that turns it back to true wakes waitEventsUntil. Never waits.
bool frameCanBeSeen(DeviceContext deviceContext);
