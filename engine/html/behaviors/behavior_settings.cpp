// Behavior settings read from the element's attributes or its style variables, and the target a
// behavior acts on. attr() and parent-attr() read a setting again, so a variable naming itself
// (var(x): attr(x)) would never end: the forms are followed a few levels deep only.
#include "html/behaviors/behavior_settings.h"

#include "html/dom/document.h"
#include "html/dom/selector_query.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/style/style.h"
#include "tool/text/text_ops.h"
#include "tool/value/value_objects.h"

namespace html::behavior {

namespace {

// The attribute's text (kind 1) or the style variable's value (kind 2); 0 when neither.
int setting_source(element* e, tool::chars name, tool::ustring& text, tool::value& var) {
  if (!e || name.empty()) return 0;
  uint32_t id = attribute_id_of(tool::string(name));
  if (e->attributes.try_get(id, text)) return 1;
  const style* s = e->current_style();
  return s && s->vars.get(id, var) && !var.is_undefined() ? 2 : 0;
}

// The setting as its attribute text or variable value; false when absent.
bool read_setting(element* e, tool::chars name, tool::ustring& text, tool::value& var, int depth) {
  int source = setting_source(e, name, text, var);
  if (source == 0) return false;
  if (source == 1) {
    var = tool::value();
    return true;
  }
  element* at = nullptr;
  tool::string redirected;
  if (depth < settings_max_depth && setting_redirect(e, var, at, redirected)) {
    tool::ustring inner_text;
    tool::value inner_var;
    if (read_setting(at, redirected.to_slice(), inner_text, inner_var, depth + 1)) {
      text = inner_text;
      var = inner_var;
    }
  }
  return true;
}

}  // namespace

bool setting_redirect(element* e, const tool::value& var, element*& at, tool::string& name) {
  if (!var.is_function()) return false;
  const tool::function_value* call = var.get_function();
  bool own = call->name == tool::wchars(u"attr");
  if ((!own && !(call->name == tool::wchars(u"parent-attr"))) || call->items.size() != 1) return false;
  const tool::value& arg = call->items.item_at(0).val;
  if (!arg.is_string()) return false;
  at = e;
  // The pseudo-elements read the element that generated them.
  if (e->tag_id() >= tag::id_before && e->tag_id() <= tag::id_marker)
    if (element* lp = e->get_layout_parent()) at = lp;
  if (!own) at = at->parent();
  name = tool::to_utf8_bom(arg.get_chars(), false);
  return at != nullptr;
}

bool read_attribute(element* e, tool::chars name, tool::ustring& out) {
  tool::ustring text;
  tool::value var;
  if (!read_setting(e, name, text, var, 0)) return false;
  out = var.is_undefined() ? text : var.is_string() ? var.get_string() : var.to_string();
  return true;
}

tool::ustring attribute_value(element* e, tool::chars name) {
  tool::ustring out;
  read_attribute(e, name, out);
  return out;
}

bool read_value_setting(element* e, tool::chars name, tool::value& out) {
  tool::ustring text;
  tool::value var;
  if (!read_setting(e, name, text, var, 0)) return false;
  if (!var.is_undefined()) {
    out = var;
    return true;
  }
  tool::value::parse_literal(out, text.to_slice());
  return !out.is_undefined();
}

bool read_number_attribute(element* e, tool::chars name, double& out) {
  tool::value var;
  if (!read_value_setting(e, name, var)) return false;
  if (var.is_string()) {
    // A style variable's text: read as a literal from a copy, since the reading replaces var.
    tool::ustring text(var.get_chars());
    tool::value::parse_literal(var, text.to_slice());
  }
  if (var.type() != tool::value::t_int && var.type() != tool::value::t_int64 && var.type() != tool::value::t_float)
    return false;
  out = var.get_double();
  return true;
}

element* resolve_for_target(element* e, view* v) {
  tool::ustring for_selector, at_selector;
  if (!read_attribute(e, "for", for_selector)) return e;
  document* d = e->get_owner_document();
  // "at" names the scope among the element's own ancestors, so that sibling widgets each find
  // their own target.
  element* scope = read_attribute(e, "at", at_selector) ? e->closest(at_selector, 0) : d;
  element* found = scope ? select_first(v, scope, for_selector, false, false) : nullptr;
  return found ? found : e;
}

}  // namespace html::behavior
