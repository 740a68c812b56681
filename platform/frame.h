#pragma once

// Presenting a drawn frame.

// The display window's device context, as the backend made it.
struct DeviceContextRecord;
using DeviceContext = DeviceContextRecord*;

// Presents the back buffer of the window's device context; may wait for the display's refresh.
void swapBuffers(DeviceContext deviceContext);
