// The default system colour callback over the Windows system colours (GetSysColor).
#include "gool/system_colors.h"

#include <windows.h>

namespace gool {
namespace {

// Answers a tagged colour code with a Windows colour read afresh on each call; nothing is cached.
// default_system_color strips the tag, tries the two blended codes, then the table of Windows
// indices, and last returns a transparent colour that carries the code in red.
// system_color_callback starts out pointing at it and can be replaced.
argb system_argb(int index) {
  DWORD c = GetSysColor(index);  // 0x00BBGGRR
  return make_argb(uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16));
}

// Channel by channel, truncating.
argb average(argb a, argb b) {
  // The sum is an int, so it does not overflow a byte: 255 and 240 give 495 / 2 = 247.
  auto mid = [&](int shift) { return uint8_t((((a >> shift) & 0xFF) + ((b >> shift) & 0xFF)) / 2); };
  return make_argb(mid(16), mid(8), mid(0));
}

// The Windows index of each code the callback maps directly; 0 for the others.
int windows_index(uint32_t code) {
  switch (code) {
    case 1: return COLOR_BACKGROUND;
    case 2: return COLOR_ACTIVECAPTION;
    case 5: return COLOR_WINDOW;
    case 8: return COLOR_WINDOWTEXT;
    case 9: return COLOR_CAPTIONTEXT;
    case 12: return COLOR_APPWORKSPACE;
    case 13: return COLOR_HIGHLIGHT;
    case 14: return COLOR_HIGHLIGHTTEXT;
    case 15: return COLOR_BTNFACE;
    case 16: return COLOR_BTNSHADOW;
    case 17: return COLOR_GRAYTEXT;
    case 18: return COLOR_BTNTEXT;
    case 19: return COLOR_INACTIVECAPTIONTEXT;
    case 20: return COLOR_BTNHIGHLIGHT;
    case 21: return COLOR_3DDKSHADOW;
    case 22: return COLOR_3DLIGHT;
    case 23: return COLOR_INFOTEXT;
    case 24: return COLOR_INFOBK;
    case 28: return COLOR_GRADIENTINACTIVECAPTION;
    case 34: return COLOR_BTNFACE;
    case 35: return COLOR_BTNTEXT;
    case 36: return COLOR_WINDOWFRAME;
    case 37: return COLOR_BTNSHADOW;
    case system_color_accent: return COLOR_HIGHLIGHT;
    default: return 0;
  }
}

}  // namespace

argb default_system_color(uint32_t tagged) {
  uint32_t code = tagged - system_color_tag;
  switch (code) {
    case 31: return average(system_argb(COLOR_BTNFACE), system_argb(COLOR_BTNHIGHLIGHT));
    case 32: return average(system_argb(COLOR_BTNFACE), system_argb(COLOR_3DLIGHT));
    default: break;
  }
  // Index 0 means unmapped here, so COLOR_SCROLLBAR, which is 0, cannot be returned through the
  // table.
  if (int index = windows_index(code)) return system_argb(index);
  // Only the low byte of the code fits: an unmapped 300 gives red 44.
  return make_argb(uint8_t(code), 0, 0, 0);
}

system_color_function system_color_callback = default_system_color;

}  // namespace gool
