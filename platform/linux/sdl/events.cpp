#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/linux/backend.h"
#include "platform/linux/sdl/sdl_display.h"
#include "platform/messages.h"

namespace {

struct KeyCode {
    SDL_Keycode key;
    WParam virtualKey;
};

// Keys without a letter or digit, by their virtual-key codes.
constexpr KeyCode namedKeys[] = {
    {SDLK_BACKSPACE, 0x08},     {SDLK_TAB, VK_TAB},       {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN}, {SDLK_LSHIFT, 0x10},      {SDLK_RSHIFT, 0x10},
    {SDLK_LCTRL, 0x11},         {SDLK_RCTRL, 0x11},       {SDLK_LALT, 0x12},
    {SDLK_RALT, 0x12},          {SDLK_PAUSE, 0x13},       {SDLK_CAPSLOCK, 0x14},
    {SDLK_ESCAPE, VK_ESCAPE},   {SDLK_SPACE, VK_SPACE},   {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},   {SDLK_END, 0x23},         {SDLK_HOME, 0x24},
    {SDLK_LEFT, VK_LEFT},       {SDLK_UP, VK_UP},         {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},       {SDLK_PRINTSCREEN, 0x2C}, {SDLK_INSERT, 0x2D},
    {SDLK_DELETE, 0x2E},        {SDLK_LGUI, 0x5B},        {SDLK_RGUI, 0x5C},
    {SDLK_APPLICATION, 0x5D},
};

// The virtual-key code of an SDL key; 0 for a key that has none.
WParam virtualKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<WParam>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<WParam>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<WParam>(0x70 + (key - SDLK_F1));
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return static_cast<WParam>(0x61 + (key - SDLK_KP_1));
    if (key == SDLK_KP_0)
        return 0x60;
    for (const KeyCode& named : namedKeys) {
        if (named.key == key)
            return named.virtualKey;
    }
    return 0;
}

} // namespace

void pumpDisplayEvents() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    WindowHandle window = &displayWindow.window;
    bringWantedForeground();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_KEYDOWN:
            if (const WParam key = virtualKey(event.key.keysym.sym); key != 0)
                postMessage(window, WM_KEYDOWN, key,
                            event.key.repeat != 0 ? KEY_PREVIOUSLY_DOWN : 0);
            break;
        case SDL_WINDOWEVENT:
            // What an X server without a compositor does not keep of a window that was covered.
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED)
                postMessage(window, WM_PAINT, 0, 0);
            // The window manager's close box, as the system menu's close command.
            if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                postMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
            // Whoever moved it or changed its size: a window manager, a compositor, a full-screen
            // switch. What the user sees of it may have changed.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_MOVED)
                reportWindowSize();
            // Covered and uncovered: a present that gives back only what changed would leave
            // the rest as the desktop left it.
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED)
                displayWindow.exposed = true;
            // SDL changes a full-screen window's mode once it is shown; and confines the pointer
            // to a window only from the moment it has the keyboard.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_MOVED ||
                event.window.event == SDL_WINDOWEVENT_SHOWN ||
                event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                fullscreenWindowPlaced();
            break;
        case SDL_SYSWMEVENT: {
            if (event.syswm.msg->subsystem != SDL_SYSWM_X11)
                break;
            const XEvent* x = &event.syswm.msg->msg.x11.event;
            followFullscreenRequest(x);
            // Another program's window that the show was drawn in is gone: nothing is left to
            // draw in, and the show ends as on a close.
            if (displayWindow.parent != 0 && destroysWindow(x, displayWindow.parent))
                postMessage(window, WM_CLOSE, 0, 0);
            if (bool seen; changesVisibility(x, displayWindow.shownIn, seen))
                displayWindow.unseen = !seen;
            break;
        }
        }
    }
}
