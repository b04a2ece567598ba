// The user's standard folders (documents, downloads, application data ...) by name and number.
#pragma once

#include "tool/text/slice.h"

namespace tool {

template <class C, class OC>
class string_t;
using ustring = string_t<char16_t, char>;

// 0 desktop, 1 applications, 2 application data, 3 home, 4 desktop folder, 5 downloads,
// 6 documents, 7 music, 8 videos, 9 pictures, 10 the computer's drives. Names are compared
// exactly; any other name is the desktop (0).
int special_folder_id(chars name);
// The name is one of the table's (the desktop's own number has none).
bool is_special_folder_name(chars name);
// The folder's path with "/" separators (downloads as the system gives it); empty when the
// system has none.
ustring special_folder_path(int folder);

}  // namespace tool
