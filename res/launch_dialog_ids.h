#pragma once

#include <cstdint>

// The launch dialog's control ids, as its template gives them to the controls.
inline constexpr uint32_t runButtonId = 1001;
inline constexpr uint32_t exitButtonId = 1002;
inline constexpr uint32_t videoModeGroupId = 1003;
inline constexpr uint32_t fullscreenButtonId = 1004;
inline constexpr uint32_t windowedButtonId = 1005;
