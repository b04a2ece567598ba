// What an element's behaviors say of its kind of control, and the images an element and its
// subtree show.
#include "gool/image.h"
#include "html/behaviors/ctl.h"
#include "html/dom/element.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"

namespace html {

namespace {

constexpr int control_not_named = 1, control_tooltip = 33, control_hidden_input = 34;

}  // namespace

int element::get_control_kind() {
  int kind = control_not_named;
  visit_behaviors(behaviors, [&](ctl* b) {
    kind = b->get_type();
    return kind != control_not_named;
  });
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
    for (const tool::handle<gool::image>& img : {e->foreground_image(v), e->background_image(v)})
      if (img) fn(img->url, img.ptr());
    for (size_t i = e->children.length(); i-- > 0;)
      if (e->children[i]->is_element()) stack.push(element_handle(static_cast<element*>(e->children[i].ptr())));
  }
}

}  // namespace html
