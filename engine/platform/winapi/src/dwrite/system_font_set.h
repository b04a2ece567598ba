// The system's fonts read in one go from fontconfig: the collection of its families and the
// family it matches to "sans-serif".
#pragma once

#include <string>

#include "dwrite.h"

namespace winapi::dwrite {

struct system_font_set {
  IDWriteFontCollection* collection = nullptr;  // without families when fontconfig cannot start
  std::u16string sans;                          // empty when fontconfig cannot start
};

// Loads the configuration (once for the process) and lists its fonts; safe on any thread.
system_font_set read_system_font_set();

}  // namespace winapi::dwrite
