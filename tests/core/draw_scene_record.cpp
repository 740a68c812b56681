#include <bit>

#include "core/scene.h"
#include "platform/recording/record.h"
#include "render/draw_scene.h"

// The frame loop's drawing, as the core tests see it: logged with the first roll's length at that
// moment, so a test can tell whether the scene was advanced before it was drawn.
void drawScene() {
    recordCall("drawScene", {std::bit_cast<uint32_t>(rollField.rolls[0].length)});
}
