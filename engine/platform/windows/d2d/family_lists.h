// Reading CSS family lists and DirectWrite family names: the tokens of a list, the "system"
// names, and a family's "en-us" name.
#pragma once

#include <dwrite.h>

#include "tool/function_ref.h"
#include "tool/text/string.h"

namespace d2d {

// Calls visit with each token of a list split at "," and ";", trimmed of white space (empty
// tokens are skipped), until it answers true; true when it did.
bool for_each_family_token(tool::wchars list, tool::function_ref<bool(tool::wchars token)> visit);

// "system", "system-menu" ...: the system's interface font.
bool names_system_font(tool::wchars token);

// The family's "en-us" name (at most 255 characters); empty when it has none.
tool::ustring english_family_name(IDWriteFontFamily* family);

}  // namespace d2d
