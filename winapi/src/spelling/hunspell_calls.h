// The Hunspell functions of the spell checker, bound when the first dictionary is opened: no
// program pays for the library before it checks a word.
#pragma once

#include <hunspell.h>

#include "loader/lazy_library.h"

namespace winapi::spelling {

#define VELKO_HUNSPELL_CALLS(X) \
  X(Hunspell_create) X(Hunspell_destroy) X(Hunspell_get_dic_encoding) X(Hunspell_spell) X(Hunspell_suggest) X(Hunspell_free_list)

VELKO_HUNSPELL_CALLS(VELKO_LAZY_POINTER)

// Binds Hunspell once; false when it cannot be loaded, and no language has a checker then.
bool hunspell_loaded();

}  // namespace winapi::spelling
