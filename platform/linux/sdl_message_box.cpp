#include <SDL.h>

#include "platform/linux/desktop.h"
#include "platform/warning_box.h"

void showWarningBox(Window owner, const char* text, const char* caption) {
    // As the owner's child the box stacks above it, even above a top-most full-screen window.
    SDL_Window* parent = owner != nullptr && owner->kind == displayWindowKind
                             ? static_cast<SDL_Window*>(owner->native)
                             : nullptr;
    const SDL_MessageBoxButtonData ok = {
        SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, "OK"};
    const SDL_MessageBoxData box = {SDL_MESSAGEBOX_WARNING, parent, caption, text, 1, &ok, nullptr};
    int pressed;
    SDL_ShowMessageBox(&box, &pressed);
}
