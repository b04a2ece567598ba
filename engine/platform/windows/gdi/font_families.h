// The family questions of the GDI+ back end: a CSS family list resolved to one installed
// family name, whether a family is installed (TrueType families the system enumerates, and
// the memory fonts added), memory fonts, and the system font's family name.
#pragma once

#include "tool/text/string.h"

namespace gdi {

// Under the font lock: the list's first token that names an installed family (as written),
// with the generic families expanded to their Windows families; the system font's name when
// none does.
tool::ustring resolve_font_family(tool::wchars list);
// The same, for a caller that holds the font lock.
tool::ustring resolve_family_list(tool::wchars list);

// Letter case ignored; the installed families are enumerated once, on the first question.
bool is_installed_family(tool::wchars name);

// Installs font file bytes for the process under the family name, once per name (any case);
// false when the system refuses the bytes.
bool add_memory_font(tool::bytes data, tool::wchars family);

// The family of the system's interface font, read once.
tool::ustring system_font_name();

}  // namespace gdi
