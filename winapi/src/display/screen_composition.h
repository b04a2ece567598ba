// The screen as a capture reads it: the desktop with the visible top-level windows composed
// from the bottom of the z-order up.
#pragma once

#include <vector>

#include "display/backing_image.h"

namespace winapi::display {

// The pixels over `area` (virtual-screen coordinates), premultiplied BGRA, all opaque: the
// desktop colour, then each window's frame and client image over what is below, and each
// layered window's UpdateLayeredWindow picture blended by its alpha. An empty or absurd area
// gives an empty image.
image compose_screen(const RECT& area);

// The visible frame-less windows the window owns (popups, and theirs), the bottom of the z-order
// first.
std::vector<HWND> shown_popups(HWND hwnd);
// The window's client image with its children and, over it, its shown popups, clipped to its
// client area: what a user sees of it.
image compose_with_popups(HWND hwnd);

// Source-over of one premultiplied pixel onto another, the source scaled by a constant alpha.
uint32_t blend_over(uint32_t below, uint32_t above, uint8_t constant_alpha);

}  // namespace winapi::display
