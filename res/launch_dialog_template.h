#pragma once

#include "platform/dialog.h"

// Dialog template 1000: the launch dialog "Intro Setup".
extern const DialogTemplate launchDialogTemplate;
