// The texts screen readers announce for an element: its accessible name and description, from
// the ARIA settings, the elements they name by id, labels, and the element's own text.
#include "html/behaviors/behavior_settings.h"
#include "html/behaviors/ctl.h"
#include "html/dom/element.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/style/style.h"
#include "tool/text/string_convert.h"

namespace html {

namespace {

constexpr int names_kind_none = 0, names_kind_not_named = 1, names_kind_hyperlink = 26, names_kind_label = 38;

// The rendered text of a node without its leading and trailing white space. The children an
// element shows in popups (a menu button's menu) are not rendered in it.
tool::ustring names_rendered_text(node* n, view* v) {
  tool::array<char16_t> text;
  if (!n->is_element() || !v) n->append_text_of_children(text);
  else
    for (const node_handle& child : static_cast<element*>(n)->children) {
      if (child->is_element() && static_cast<element*>(child.ptr())->get_style(v)->position == style::popup) continue;
      child->append_text_of_children(text);
    }
  return tool::ustring(tool::trim(text.to_slice()));
}

// The trimmed value texts of the elements that the space-separated ids name, joined by single
// spaces; false when nothing was found or every text was empty. A paragraph's list ends at the
// first empty id (a doubled, leading or trailing space).
bool names_of_referenced(element* e, view* v, tool::wchars ids, tool::ustring& out, bool stop_at_empty) {
  while (!ids.empty()) {
    int64_t space = ids.index_of(u' ');
    tool::wchars id = space < 0 ? ids : ids.head(size_t(space));
    ids = space < 0 ? tool::wchars() : ids.sub(size_t(space) + 1);
    if (id.empty()) {
      if (stop_at_empty) break;
      continue;
    }
    element* named = e->find_by_id_in_subtree(id, false, false);
    if (!named) named = e->find_by_id_excluding(id, nullptr, false);
    if (!named) continue;
    if (!out.is_empty()) out += u' ';
    out += tool::trim(named->get_value_text(v).to_slice());
  }
  return !out.is_empty();
}

}  // namespace

bool element::get_accessible_name(view* v, tool::ustring& out) {
  int kind = get_control_kind_styled(v);
  // A paragraph that is no control is named by its text.
  bool paragraph = is_text_block() && (kind == names_kind_none || kind == names_kind_not_named);
  tool::ustring setting;
  if (behavior::read_attribute(this, "aria-label", setting) && !setting.is_empty()) {
    out = setting;
    return true;
  }
  if (behavior::read_attribute(this, "aria-labelledby", setting)) return names_of_referenced(this, v, setting.to_slice(), out, paragraph);
  if (paragraph && (accessible_is_text(v) || is_focusable(v))) {
    tool::array<char16_t> text;
    append_text_of_children(v, text);
    out = tool::ustring(tool::trim(text.to_slice()));
    return !out.is_empty();
  }
  if (kind == names_kind_hyperlink || (tag_id() == tag::id_button && kind != names_kind_none && kind != names_kind_not_named)) {
    out = names_rendered_text(this, v);
    return true;
  }
  if (kind != names_kind_none && kind != names_kind_not_named) {
    tool::ustring id = attributes.get(attribute::id_id);
    if (!id.is_empty()) {
      if (element* label = find_by_for_attribute(id.to_slice(), nullptr)) {
        out = names_rendered_text(label, v);
        return true;
      }
    } else if (element* p = parent(); p && p->get_control_kind_styled(v) == names_kind_label) {
      out = names_rendered_text(p, v);
      return true;
    }
  }
  if (tag_id() == tag::id_option)
    if (node* first = get_first_rendered_child()) {
      out = names_rendered_text(first, v);
      return true;
    }
  return false;
}

bool element::get_accessible_description(view* v, tool::ustring& out) {
  tool::ustring setting;
  if (behavior::read_attribute(this, "aria-description", setting) && !setting.is_empty()) {
    out = setting;
    return true;
  }
  return behavior::read_attribute(this, "aria-describedby", setting) && names_of_referenced(this, v, setting.to_slice(), out, false);
}

}  // namespace html
