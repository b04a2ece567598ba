// An IEnumString over strings held by the enumerator; each one is handed out as a copy in
// task memory.
#pragma once

#include <string>
#include <vector>

#include "objidl.h"

namespace winapi::spelling {

// A new enumerator holding one reference.
IEnumString* make_string_list(std::vector<std::u16string> strings);

}  // namespace winapi::spelling
