// The "ui-blurbehind", "ui-ambience" and "ui-accented-window-decoration" media variables.
#pragma once

#include "html/view/media_vars.h"

namespace mswin {

// `os_version`: the code of tool::get_os_version (a parameter, since that code is read once
// per process). Systems before Windows 10 get no blur, a light ambience and no decoration
// setting.
void set_system_appearance(html::media_var_table& t, bool composition, int os_version);

}  // namespace mswin
