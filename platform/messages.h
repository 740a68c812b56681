#pragma once

#include <cstdint>

// Message codes and values of the window-message model the show is written against, with the
// numbers the original platform gives them. Defined here once.

inline constexpr uint32_t WM_NULL = 0x0000;
// The window's client area has a new size: lParam holds the width in its low 16 bits and the
// height in its high 16 bits; 0 x 0 while the window is minimised. wParam is 0.
inline constexpr uint32_t WM_SIZE = 0x0005;
// A part of the window's client area that was covered is seen again and must be drawn again.
// wParam and lParam are 0.
inline constexpr uint32_t WM_PAINT = 0x000F;
inline constexpr uint32_t WM_CLOSE = 0x0010;
inline constexpr uint32_t WM_QUIT = 0x0012;
// A key pressed: wParam is its virtual-key code (below); lParam has KEY_PREVIOUSLY_DOWN set
// where the key was down already (the keyboard's auto-repeat).
inline constexpr uint32_t WM_KEYDOWN = 0x0100;
inline constexpr uint32_t WM_INITDIALOG = 0x0110;
inline constexpr uint32_t WM_COMMAND = 0x0111;
inline constexpr uint32_t WM_SYSCOMMAND = 0x0112;
inline constexpr uint32_t WM_POWERBROADCAST = 0x0218;

// WM_SYSCOMMAND commands; the low four bits are the platform's own and are masked off.
inline constexpr uint32_t SC_MINIMIZE = 0xF020;
inline constexpr uint32_t SC_CLOSE = 0xF060;
inline constexpr uint32_t SC_SCREENSAVE = 0xF140;
inline constexpr uint32_t SC_MONITORPOWER = 0xF170;

// WM_POWERBROADCAST events and the answer that refuses a suspend.
inline constexpr uint32_t PBT_APMQUERYSUSPEND = 0x0000;
inline constexpr int32_t BROADCAST_QUERY_DENY = 0x424D5144;

// WM_COMMAND notification code of a click (the high 16 bits of wParam).
inline constexpr uint32_t BN_CLICKED = 0;

// WM_KEYDOWN's lParam bit 30: the key was down before the message (its auto-repeat).
inline constexpr int32_t KEY_PREVIOUSLY_DOWN = 0x40000000;

// Virtual-key codes. A letter key's is its capital letter.
inline constexpr uint32_t VK_TAB = 0x09;
inline constexpr uint32_t VK_RETURN = 0x0D;
inline constexpr uint32_t VK_ESCAPE = 0x1B;
inline constexpr uint32_t VK_SPACE = 0x20;
inline constexpr uint32_t VK_PRIOR = 0x21; // Page Up
inline constexpr uint32_t VK_NEXT = 0x22;  // Page Down
inline constexpr uint32_t VK_LEFT = 0x25;
inline constexpr uint32_t VK_UP = 0x26;
inline constexpr uint32_t VK_RIGHT = 0x27;
inline constexpr uint32_t VK_DOWN = 0x28;
inline constexpr uint32_t VK_N = 'N';
inline constexpr uint32_t VK_P = 'P';
