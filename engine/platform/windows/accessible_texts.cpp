// What the MSAA objects and the UI Automation providers read alike.
#include <cstdlib>

#include "html/markup/attribute_names.h"
#include "html/view/view.h"
#include "platform/windows/accessible.h"

namespace html {

tool::ustring accessible_attribute(element* e, const char* name) { return e->attributes.get(attribute_id_of_cstr(name)); }

bool accessible_name_or_title(view* v, element* e, tool::ustring& out) {
  if (e->get_accessible_name(v, out) && !out.is_empty()) return true;
  out = accessible_attribute(e, "title");
  return !out.is_empty();
}

bool accessible_description_or_alt(view* v, element* e, tool::ustring& out) {
  if (e->get_accessible_description(v, out) && !out.is_empty()) return true;
  out = e->attributes.get(attribute::id_alt);
  if (out.is_empty()) out = accessible_attribute(e, "title");
  return !out.is_empty();
}

bool accessible_screen_box(view* v, element* e, bool shown_only, gool::rect& out) {
  if (!v || (shown_only && !e->is_accessible_visible(v))) return false;
  // The box in the view, moved by where the view's client area lies on the screen.
  gool::rect in_view = e->border_box(v, 4);
  gool::point at = v->get_client_origin();
  out = {in_view.left + at.x, in_view.top + at.y, in_view.right + at.x, in_view.bottom + at.y};
  return true;
}

HRESULT accessible_text_answer(BSTR* out, const tool::ustring& text, bool present) {
  if (!out) return E_POINTER;
  *out = present ? SysAllocStringLen(text.c_str(), UINT(text.length())) : nullptr;
  if (present && !*out) return E_OUTOFMEMORY;
  return present ? S_OK : S_FALSE;
}

}  // namespace html
