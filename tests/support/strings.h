// The engine's strings and slices as standard strings, so that expectations compare and print
// them readably.
#pragma once

#include <string>

#include "tool/text/string.h"

namespace test_support {

inline std::string str(tool::chars s) { return std::string(s.start, s.length); }
inline std::string str(tool::bytes b) { return std::string(reinterpret_cast<const char*>(b.start), b.length); }
inline std::u16string str(const tool::ustring& s) { return std::u16string(s.c_str(), s.length()); }

}  // namespace test_support
