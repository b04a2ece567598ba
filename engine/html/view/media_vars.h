// Media variables: the named values media queries are evaluated against. The process keeps one
// table, built on first use; each view starts from a copy and adds its own (screen or print,
// the window's look, later its size).
#pragma once

#include "tool/containers/dictionary.h"
#include "tool/text/string.h"
#include "tool/value/value.h"

namespace html {

using media_var_table = tool::dictionary<tool::ustring, tool::value>;

class media_vars_provider {
public:
  // A copy of the process's table ("engine", its version, "os" and the platform's names),
  // taken under the global lock that its writer holds.
  static media_var_table get_media_vars();
};

// Adds or replaces process variables from the items of a map value, under the global lock;
// "lang" and "country" given together (not empty) also become the process's language and
// country. Views made later start from the new table; existing ones keep their copies.
void set_global_media_vars(const tool::value& map);

}  // namespace html
