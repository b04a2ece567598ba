// The atom table shared by registered window messages and window classes: numbers 0xC000 to
// 0xFFFF, one per name whatever its letter case.
#pragma once

#include <string>
#include <string_view>

#include "windef.h"

namespace winapi::user {

// The name's atom, added when new; 0 when the table is full or the name empty.
ATOM add_atom(std::u16string_view name);
// 0 when the name has no atom.
ATOM find_atom(std::u16string_view name);
// Letter case folded, for comparing names.
std::u16string fold_name(std::u16string_view name);

}  // namespace winapi::user
