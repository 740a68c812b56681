#include "res/launch_dialog_template.h"

#include "res/icon.h"
#include "res/launch_dialog_ids.h"

namespace {

constexpr uint32_t pushButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr uint32_t groupBoxStyle = WS_CHILD | WS_VISIBLE | BS_GROUPBOX;
constexpr uint32_t radioButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;

// In tab and z order. The rectangles hold only while the dialog is made: the dialog lays its
// controls out again in pixels when it initialises.
constexpr DialogItemTemplate launchDialogItems[] = {
    {0, 0, pushButtonStyle, 4, 64, 58, 15, runButtonId, buttonClass, "Run"},
    {0, 0, pushButtonStyle, 80, 64, 58, 15, exitButtonId, buttonClass, "Exit"},
    {0, 0, groupBoxStyle, 4, 3, 134, 54, videoModeGroupId, buttonClass, "Video Mode"},
    {0, 0, radioButtonStyle, 44, 22, 58, 9, fullscreenButtonId, buttonClass, "800x600x32"},
    {0, 0, radioButtonStyle, 44, 36, 58, 9, windowedButtonId, buttonClass, "Windowed"},
};

} // namespace

const char* const libraryFullscreenText = "Full screen";

// A small caption and no taskbar button; not visible, so the dialog is made hidden. The
// template's "Arial" is not what the controls show: the dialog gives them a font of its own. It
// carries the program's icon, as the display window does.
constexpr DialogTemplate launchDialogTemplate = {
    1,
    0xFFFF,
    0,
    WS_EX_TOOLWINDOW,
    WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS,
    sizeof launchDialogItems / sizeof launchDialogItems[0],
    0,
    0,
    212,
    150,
    "Intro Setup",
    8,
    FW_NORMAL,
    0,
    0,
    "Arial",
    launchDialogItems,
    &programIcon,
};
