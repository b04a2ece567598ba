// The backdrop a Direct2D window or popup asks of the system (an accent state) and the tint it
// paints over what the system shows behind it.
#pragma once

#include <windows.h>

#include <d2d1.h>

#include <cstdint>

namespace d2d {

inline constexpr int32_t accent_none = 0, accent_blur_behind = 3, accent_acrylic = 4;

// A blur-behind value: the material in the low bits (1 light, 2 dark, 0x10 added for ultra),
// where the backdrop comes from in bits 8 to 11.
inline constexpr int blur_material_bits = 0xF, blur_material_dark = 2;
inline constexpr int blur_source_bits = 0xF00, blur_source_windows = 0x100, blur_source_desktop = 0x200;

// Gives the window the accent through "SetWindowCompositionAttribute" when the system has it.
void apply_accent(HWND hwnd, int32_t state);

// The tint of a blur-behind value's material (its low byte): light, dark, ultra-light and
// ultra-dark; anything else is fully transparent white. Windows and popups differ only in the
// dark tint's alpha.
D2D1_COLOR_F backdrop_tint(int blur_behind, uint8_t dark_alpha);

}  // namespace d2d
