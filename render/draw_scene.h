#pragma once

// Draws one frame of the show into the current context's back buffer.
void drawScene();
