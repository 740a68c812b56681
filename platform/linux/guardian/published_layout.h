#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/linux/guardian/restore_plan.h"

// A screen layout as the 32-bit words in which the guardians publish it on the X server, and in
// which a guardian hands it to its show. Plain data: shared_desktop.cpp writes and reads them.

std::vector<uint32_t> layoutWords(const ScreenLayout& layout);

// The layout that `count` words describe; nothing where they are not exactly a layout written by
// layoutWords (any client of the display can write a property, so the words are outside input).
std::optional<ScreenLayout> layoutFromWords(const uint32_t* words, size_t count);
