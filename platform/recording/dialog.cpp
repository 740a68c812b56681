/*
 * Stands in for the desktop's dialog operations without making a real window: calls are logged,
 * and the answers come from two settings and static storage. createDialog fills the one dialog
 * record from the template, and dialogItem later searches that same record, so a second
 * createDialog overwrites what the first left.
 */
#include "platform/recording/dialog.h"

#include "platform/dialog.h"
#include "platform/messages.h"
#include "platform/recording/record.h"
#include "platform/window.h"

// Stands for a font made by createFont: only its address is of use, to tell fonts apart.
struct FontRecord {};

bool recordingDialogFails = false;
bool recordingDisplayOpens = true;

namespace {

constexpr int maxItems = 16;
constexpr int maxFonts = 16;

// One dialog at a time, as the program makes it: the dialog and its controls, in template order.
struct RecordedDialog {
    WindowRecord window;
    WindowRecord items[maxItems];
    uint32_t itemIds[maxItems];
    int itemCount;
};
// Static, so its address holds before any createDialog; until then its procedure is null.
RecordedDialog recordedDialog;

FontRecord fonts[maxFonts];
int fontCount = 0;

} // namespace

WindowHandle recordingDialog() {
    return &recordedDialog.window;
}

void resetRecordingDialog() {
    recordingDialogFails = false;
    recordingDisplayOpens = true;
}

const char* displayAdvice() {
    return "the recording opens no display";
}

bool openDisplay() {
    recordCall("openDisplay");
    return recordingDisplayOpens;
}

WindowHandle createDialog(const DialogTemplate& dialogTemplate, WindowProcedure procedure) {
    recordCall("createDialog", {recordedHandle(&dialogTemplate)}, dialogTemplate.title);
    // Tested after logging, so a refused attempt still shows in the log; the record keeps its
    // earlier contents.
    if (recordingDialogFails) {
        return nullptr;
    }
    recordedDialog.window = {procedure, nullptr, 0};
    // Keeps the copy within the arrays: a template of 20 items leaves its first 16.
    recordedDialog.itemCount =
        dialogTemplate.itemCount < maxItems ? dialogTemplate.itemCount : maxItems;
    for (int i = 0; i < recordedDialog.itemCount; ++i) {
        recordedDialog.items[i] = {nullptr, nullptr, 0};
        recordedDialog.itemIds[i] = dialogTemplate.items[i].id;
    }
    WindowHandle dialog = recordingDialog();
    // Sent, not posted, so the procedure runs before createDialog returns. The record must be
    // complete by now, as the procedure may already call dialogItem.
    sendMessage(dialog, WM_INITDIALOG, 0, 0);
    return dialog;
}

WindowHandle dialogItem(WindowHandle dialog, uint32_t id) {
    recordCall("dialogItem", {recordedHandle(dialog), id});
    // A handle other than the recorded dialog finds nothing; of two equal ids, the first in
    // template order wins.
    for (int i = 0; dialog == recordingDialog() && i < recordedDialog.itemCount; ++i) {
        if (recordedDialog.itemIds[i] == id) {
            return &recordedDialog.items[i];
        }
    }
    return nullptr;
}

FontHandle createFont(int32_t characterHeight, int32_t weight, const char* face) {
    recordCall("createFont", {characterHeight, weight}, face);
    // The index wraps round: calls 1 to 16 get distinct addresses, call 17 gets the first again.
    return &fonts[fontCount++ % maxFonts];
}

void setWindowFont(WindowHandle window, FontHandle font, bool redraw) {
    recordCall("setWindowFont", {recordedHandle(window), recordedHandle(font), redraw});
}

void checkDlgButton(WindowHandle dialog, uint32_t id, uint32_t state) {
    recordCall("checkDlgButton", {recordedHandle(dialog), id, state});
}

void setDlgItemText(WindowHandle dialog, uint32_t id, const char* text) {
    recordCall("setDlgItemText", {recordedHandle(dialog), id}, text);
}

void endDialog(WindowHandle dialog) {
    recordCall("endDialog", {recordedHandle(dialog)});
}
