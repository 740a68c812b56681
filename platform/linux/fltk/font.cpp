#include <string>

#include <FL/Fl.H>
#include <FL/Fl_Widget.H>
#include <FL/fl_draw.H>

#include "platform/dialog.h"
#include "platform/linux/fltk/fltk_window.h"

// A face FLTK knows by a number of our choosing, at a pixel size. FLTK names a face by the
// family with one letter before it: ' ' upright and normal, 'B' bold.
struct FontRecord {
    std::string name; // FLTK keeps the pointer, so the name lives as long as the font
    Fl_Font face;
    Fl_Fontsize size;
};

namespace {

Fl_Font nextFace = FL_FREE_FONT;

} // namespace

// FLTK's size is the em size in pixels, the character height the caller asks for; fontconfig
// substitutes its sans face for a family it does not have.
FontHandle createFont(int32_t characterHeight, int32_t weight, const char* face) {
    auto* font = new FontRecord{std::string(weight >= FW_BOLD ? "B" : " ") + face, nextFace++,
                                characterHeight};
    Fl::set_font(font->face, font->name.c_str());
    return font;
}

void setWindowFont(WindowHandle window, FontHandle font, bool redraw) {
    Fl_Widget* widget = fltkWidget(window);
    widget->labelfont(font->face);
    widget->labelsize(font->size);
    if (redraw) {
        widget->redraw();
    }
}

void dialogBaseUnits(FontHandle font, int& across, int& down) {
    const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const int letterCount = sizeof letters - 1;
    fl_font(font->face, font->size);
    across = (int(fl_width(letters)) + letterCount / 2) / letterCount;
    down = fl_height();
}
