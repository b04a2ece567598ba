// Family-list tokens and family names.
#include "platform/windows/d2d/family_lists.h"

#include "tool/os/com_asset.h"
#include "tool/text/string_convert.h"

namespace d2d {

// Splits family lists into trimmed tokens and reads family names from DirectWrite. The token walk
// hands out slices of the caller's list and stops at the first one the visitor accepts, so list
// order is preference order.
bool for_each_family_token(tool::wchars list, tool::function_ref<bool(tool::wchars token)> visit) {
  size_t start = 0;
  // Running to i == length treats the end as a separator, so the last token is visited too:
  // "Arial, ;Verdana" yields "Arial", skips the blank, then yields "Verdana".
  for (size_t i = 0; i <= list.length; ++i) {
    if (i < list.length && list[i] != u',' && list[i] != u';') continue;
    tool::wchars token = tool::trim(list.sub(start, i - start));
    start = i + 1;
    if (!token.empty() && visit(token)) return true;
  }
  return false;
}

bool names_system_font(tool::wchars token) {
  tool::wchars prefix(u"system");
  return token.length >= prefix.length && token.head(prefix.length) == prefix;
}

tool::ustring english_family_name(IDWriteFontFamily* family) {
  com::asset<IDWriteLocalizedStrings> names;
  UINT32 index = 0, length = 0;
  BOOL exists = FALSE;
  if (FAILED(family->GetFamilyNames(names.target())) || FAILED(names->FindLocaleName(u"en-us", &index, &exists)) ||
      !exists || FAILED(names->GetStringLength(index, &length)))
    return {};
  // Keeps length + 1, which counts the terminator, within the 256 units of the buffer.
  if (length > 255) length = 255;
  char16_t buffer[256];
  if (FAILED(names->GetString(index, buffer, length + 1))) return {};
  return tool::ustring(tool::wchars(buffer, length));
}

}  // namespace d2d
