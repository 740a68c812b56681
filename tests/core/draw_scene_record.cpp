#include <bit>

#include "core/scene.h"
#include "platform/recording/record.h"
#include "render/draw_scene.h"

// The frame loop's drawing, as the core tests see it: logged with the first roll's length at that
// moment, so a test can tell whether the scene was advanced before it was drawn, and with the
// back buffer's age it was given. Every frame changes the whole window.
const WindowRegion& drawScene(int32_t backBufferAge) {
    recordCall("drawScene",
               {std::bit_cast<uint32_t>(rollField.rolls[0].length), int64_t{backBufferAge}});
    static const WindowRegion whole{true, 0, {}};
    return whole;
}
