// The built-in about page: an archive holding the one document "about.htm", packed from
// runner/about/ at build time.
#pragma once

#include <cstdint>

#include "tool/text/slice.h"

extern "C" const uint8_t velko_about_archive[];
extern "C" const uint32_t velko_about_archive_size;

namespace trovex {

inline tool::bytes about_archive() { return tool::bytes(velko_about_archive, velko_about_archive_size); }

}  // namespace trovex
