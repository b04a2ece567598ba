// What an element's behaviors say of its kind of control, the images an element and its
// subtree show, and the URLs its attributes and style variables name.
#include "gool/image.h"
#include "html/behaviors/ctl.h"
#include "html/dom/document.h"
#include "html/dom/element.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/css/style_def.h"
#include "html/style/matched_styles.h"
#include "html/style/style.h"
#include "tool/text/string_convert.h"
#include "tool/text/text_ops.h"

namespace html {

namespace {

// Finds an element's kind of control, the images in its subtree, the URL an attribute or style
// variable names, and the style rules that match it. Behaviors are asked for the kind before the
// element's own state, tag and attributes. The URL and rule lookups need an owner document and
// return false without one.
constexpr int control_not_named = 1, control_tooltip = 33, control_hidden_input = 34;

}  // namespace

int element::get_control_kind() {
  int kind = control_not_named;
  visit_behaviors(behaviors, [&](ctl* b) {
    kind = b->get_type();
    return kind != control_not_named;
  });
  // Any answer but 1 is final, 0 included, so the fallbacks below run only when no behavior named
  // a kind.
  if (kind != control_not_named) return kind;
  if (has_state(state::popup) && attributes.get(attribute::id_role) == tool::ustring(u"tooltip")) return control_tooltip;
  uint32_t t = tag_id();
  if ((t == tag::id_input || t == tag::id_widget) && attributes.get(attribute::id_type) == tool::ustring(u"hidden"))
    return control_hidden_input;
  return 0;
}

int element::get_control_kind_styled(view* v) {
  ensure_style(v);
  return get_control_kind();
}

void element::for_each_image(view* v, tool::function_ref<void(const tool::string&, gool::image*)> fn) {
  // Pre-order on an explicit stack, children pushed last first; held, as fn may change the tree.
  element_list stack;
  stack.push(element_handle(this));
  while (!stack.is_empty()) {
    element_handle e = stack.pop();
    // Both handles are taken before fn first runs, so the second image stays valid whatever fn
    // does to the element.
    for (const tool::handle<gool::image>& img : {e->foreground_image(v), e->background_image(v)})
      if (img) fn(img->url, img.ptr());
    // Read after fn has run on this element, so children it added or removed here are taken into
    // account.
    for (size_t i = e->children.length(); i-- > 0;)
      if (e->children[i]->is_element()) stack.push(element_handle(static_cast<element*>(e->children[i].ptr())));
  }
}

bool element::attribute_url(tool::chars name, tool::string& out) {
  document* d = get_owner_document();
  if (!d) return false;
  tool::string key(name);
  uint32_t id = attribute_id_of(key);
  tool::chars base = d->get_url().href.to_slice();
  // An attribute that yields an empty URL is treated like a missing one, and the style variable of
  // the same id is tried.
  if (tool::string url = attributes.get_url(base, id); !url.is_empty()) {
    out = url;
    return true;
  }
  tool::value v;
  const style* s = current_style();
  if (!s || !s->vars.get(id, v)) return false;
  // A string already marked as a URL is taken as it is; a plain one is combined with the
  // document's URL.
  if (v.is_string() && v.units() == tool::value::string_url)
    out = tool::to_utf8_bom(v.get_chars(), false);
  else if (v.is_string())
    out = tool::url::combine_slice_w(base, v.get_chars());
  else
    tool::wide_to_ansi(out, v.to_string().to_slice());
  return true;
}

bool element::matched_style_rules(view* v, tool::value& out) {
  document* d = get_owner_document();
  if (!d) return false;
  matched_styles matched;
  const style* parent_style = nullptr;
  cascade_style(parent_style, v, d, matched);
  tool::array<tool::value> rules;
  for (const matched_styles::entry& e : matched.entries) {
    // Other entries are left out. With no style rule at all the result is an empty array, and the
    // call still succeeds.
    if (!e.block || !e.block->is_style_rule()) continue;
    tool::value rule;
    e.block->definition(rule);
    rules.push(rule);
  }
  out = tool::value::make_array_of(rules.to_slice());
  return true;
}

}  // namespace html
