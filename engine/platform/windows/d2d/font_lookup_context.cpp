// Family lookups of one font selection in the system collection.
#include "platform/windows/d2d/font_lookup_context.h"

#include "platform/windows/backend_choice.h"
#include "tool/text/string.h"

namespace d2d {

// Looks a family up by name in the held collection; find_family goes through has_family for the
// index, and a missing collection simply means no family is found.
bool font_lookup_context::has_family(tool::wchars name, UINT32* index) const {
  if (!system_) return false;
  tool::auto_lock guard(mswin::application_lock());
  // FindFamilyName needs a terminated string, which a slice does not promise.
  tool::ustring terminated(name);
  UINT32 found = 0;
  BOOL exists = FALSE;
  if (FAILED(system_->FindFamilyName(terminated.c_str(), &found, &exists)) || !exists) return false;
  if (index) *index = found;
  return true;
}

com::asset<IDWriteFontFamily> font_lookup_context::find_family(tool::wchars name) const {
  com::asset<IDWriteFontFamily> family;
  UINT32 index = 0;
  if (has_family(name, &index)) system_->GetFontFamily(index, family.target());
  return family;
}

}  // namespace d2d
