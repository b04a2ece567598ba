// The numeric setting reader, used by the video coordinator ("video-fps") and the Lottie
// player ("speed").
#include "html/behaviors/numeric_setting.h"

#include "html/behaviors/behavior_settings.h"
#include "html/dom/element.h"
#include "html/markup/attribute_names.h"
#include "html/style/style.h"
#include "tool/value/value.h"

namespace html::behavior {

namespace {

// Recursion follows redirects, with depth counting them. From settings_max_depth on no redirect is
// followed, so two variables that name each other still come to an end.
bool numeric_setting_at(element* e, tool::chars name, double& value, int depth) {
  if (!e || name.empty()) return false;
  uint32_t id = attribute_id_of(tool::string(name));
  if (tool::ustring text; e->attributes.try_get(id, text)) {
    tool::value literal;
    tool::value::parse_literal(literal, text.to_slice());
    // Text that parses to undefined does not count as a setting, and the variable gets its turn.
    if (!literal.is_undefined()) {
      value = literal.get_double(0);
      return true;
    }
  }
  const style* s = e->current_style();
  tool::value var;
  if (!s || !s->vars.get(id, var) || var.is_undefined()) return false;
  element* at = nullptr;
  tool::string redirected;
  // If the redirected setting is not found, control falls through to the variable's own number, 0
  // by default, and the result is still true.
  if (depth < settings_max_depth && setting_redirect(e, var, at, redirected) &&
      numeric_setting_at(at, redirected.to_slice(), value, depth + 1))
    return true;
  value = var.get_double(0);
  return true;
}

}  // namespace

bool get_numeric_setting(element* e, tool::chars name, double& value) { return numeric_setting_at(e, name, value, 0); }

}  // namespace html::behavior
