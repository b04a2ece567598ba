// SDL's scan codes (the USB keyboard usages) onto the layer's US scan codes.
#pragma once

namespace winapi::display {

// The scan code (set 1, 0xE0 prefix for extended keys) of an SDL scan code; 0 for a key the
// US layout does not have.
unsigned scan_code_of_sdl(int sdl_scancode);

}  // namespace winapi::display
