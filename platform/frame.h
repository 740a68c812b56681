#pragma once

// Presenting a drawn frame.

// The display window's device context, as the backend made it.
struct DeviceContextRecord;
using DeviceContext = DeviceContextRecord*;

// Presents the back buffer of the window's device context; may wait for the display's refresh.
void swapBuffers(DeviceContext deviceContext);

// Whether a frame presented through the device context now would be seen: false while its
// window, or the window it is drawn in, is unmapped or wholly covered by other windows, as the
// desktop's events that pumpEvents has taken tell; true where the desktop tells neither. The
// event that turns it back to true wakes waitEventsUntil. Never waits.
bool frameCanBeSeen(DeviceContext deviceContext);
