// URL test results as std::string, so that gtest prints them and compares them by value.
#pragma once

#include <string>

#include "tool/text/string.h"
#include "tool/text/text_ops.h"

inline std::string str(tool::chars s) { return std::string(s.start, s.length); }
inline std::string str(tool::wchars s) { return str(tool::to_utf8_bom(s, false)); }
