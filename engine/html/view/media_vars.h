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
  // The process's table: "engine", its version, "os" and the platform's names.
  static const media_var_table& get_media_vars();
};

}  // namespace html
