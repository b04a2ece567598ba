// Small services of the operating system: the computer's name, opening a file or URL with its
// associated program, and new unique identifiers.
#pragma once

#include "tool/text/slice.h"

namespace tool {

template <class C, class OC>
class string_t;
using string = string_t<char, char16_t>;
using ustring = string_t<char16_t, char>;

// The fully qualified DNS name when asked for and known, else the NetBIOS name; empty on failure.
ustring get_computer_name(bool dns_form);
// Opens the file or URL with the program the system associates with it.
bool shell_open(wchars file, wchars parameters);
// A new GUID as four base-36 numbers in capitals, one after the other (the length varies).
string make_unique_id();

}  // namespace tool
