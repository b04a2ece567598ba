// The GDI+ back end's fallback search for a character: the document's families in order
// (generic families expand to Windows families, "!" is the system font), then the script's
// default families, each taken only when its face has the character. Every script list ends in
// "!", so a search always ends with a font; the system font gives way to the font the
// MultiLanguage object links it to when it lacks the character.
#pragma once

#include "gool/font.h"
#include "tool/text/string.h"

namespace gdi {

// Under the font lock. A script class of 0 is taken from the code point. False only without a
// current font.
bool for_each_font(tool::handle<gool::font>& out, tool::wchars list, gool::font* current, tool::wchars language,
                   int script_class, char32_t ch);

}  // namespace gdi
