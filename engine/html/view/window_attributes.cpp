// Window parameters of the root element: the lookups with their bounded indirection, the frame
// keywords, the word lists and the record.
#include "html/view/window_attributes.h"

#include "html/dom/element.h"
#include "html/markup/attribute_names.h"
#include "html/style/keyword_tables.h"
#include "html/view/view.h"
#include "tool/text/text_ops.h"
#include "tool/value/value_objects.h"

namespace html {

namespace {

// Where a parameter was found: an attribute's text, or a variable's value.
struct window_param_hit {
  // Selects which of the other two members holds the answer. When it is true, var may still carry
  // a variable met earlier in the chain, so readers must test this flag first.
  bool from_attribute = false;
  tool::ustring text;
  tool::value var;
};

// The element a variable's attr()/parent-attr() names (with the attribute name), or null
// when the value is no such reference.
element* window_param_referent(element* e, const tool::value& var, tool::string& name) {
  const tool::function_value* f = var.is_function() ? var.get_function() : nullptr;
  if (!f) return nullptr;
  bool own = f->name == tool::wchars(u"attr");
  // Exactly one argument is accepted; a call with none or with several is treated as a plain
  // value, which ends the chain.
  if (!(own || f->name == tool::wchars(u"parent-attr")) || f->items.size() != 1) return nullptr;
  const tool::value& arg = f->items.items()[0].val;
  if (!arg.is_string()) return nullptr;
  name = tool::to_utf8_bom(arg.get_chars(), false);
  // A pseudo-element stands for its owner here, so parent-attr() on one starts from the owner's
  // parent, not from the owner itself.
  if (e->get_pseudo_kind())
    if (element* owner = e->get_owner_element()) e = owner;
  return own ? e : e->parent();
}

// The lookup shared by the three forms. An attribute counts when accept_attribute takes its
// text. A reference that finds nothing leaves the variable that made it as the answer; a
// chain longer than the bound answers not found.
template <class Accept>
bool find_window_param(view* v, element* e, tool::chars name, window_param_hit& hit, Accept accept_attribute) {
  tool::string current(name);
  bool have_var = false;
  for (int step = 0; e; ++step) {
    uint32_t id = attribute_id_of(current);
    tool::ustring text;
    // Text that accept_attribute refuses counts as no attribute at all, and the variable of the
    // same name is tried next.
    if (e->attributes.try_get(id, text) && accept_attribute(text)) {
      hit.from_attribute = true;
      hit.text = text;
      return true;
    }
    tool::value var;
    if (!e->resolve_css_variable(v, id, var, e->current_style())) break;
    // Overwritten at each step, so the last variable found is the answer when a later lookup finds
    // nothing.
    hit.var = var;
    have_var = true;
    // Needed for termination: a variable whose value is attr() of its own name would otherwise
    // lead back to the same element and name forever.
    if (step == max_param_indirections) return false;
    // Both the element and current change here, so the next round looks up the referenced name,
    // attribute first again.
    e = window_param_referent(e, var, current);
    // Null means a plain value or a missing parent; either way hit.var already holds the answer.
    if (!e) return true;
  }
  // Reached with true only if an earlier step stored a variable; a null element or a first lookup
  // that finds nothing gives false.
  return have_var;
}

tool::value literal_of(const tool::ustring& text) {
  tool::value v;
  tool::value::parse_literal(v, text.to_slice());
  return v;
}

int32_t frame_of(tool::chars text) {
  // The index is the frame number stored in the record, so "solid-with-shadow" gives 3. Reordering
  // the words changes the results, and a new word also needs a larger loop bound. Unknown text
  // counts as 0.
  static constexpr const char* kinds[] = {"default", "transparent", "solid", "solid-with-shadow", "extended"};
  for (int32_t i = 0; i < 5; ++i)
    if (text == tool::chars(kinds[i])) return i;
  return 0;
}

int32_t custom_frame_of(tool::wchars text) {
  if (text == tool::wchars(u"false") || text == tool::wchars(u"none")) return 0;
  if (text == tool::wchars(u"solid") || text == tool::wchars(u"glassy")) return 2;
  if (text == tool::wchars(u"solid-with-shadow")) return 3;
  // Any other text, even an empty one, means transparent.
  return 1;
}

// A word list: each recognised word merges into the result; a 0 word clears it.
int32_t merge_window_words(tool::wchars text, const keyword_table& table, int32_t result, bool& recognised) {
  // With words worth 1 and 4, a result of not_set becomes 1 and then 5. With a 0 word between them
  // it goes 1, 0, 4, so only the words after the last 0 count. Unrecognised words change nothing.
  while (true) {
    int64_t space = text.index_of(u' ');
    tool::wchars word = space < 0 ? text : text.head(size_t(space));
    int32_t v = 0;
    if (parse_keyword(v, word, table.rows())) {
      recognised = true;
      // The marker must be replaced, not combined, or its own bits would end up in the flags.
      if (result == keyword_marker::not_set)
        result = v;
      else if (v == 0)
        result = 0;
      else
        result |= v;
    }
    if (space < 0) return result;
    text.prune(size_t(space) + 1);
  }
}

// Reads the attribute alone, so a CSS variable of the same name has no effect on the window
// lengths.
length window_length(element* root, const char* name) {
  return root->attributes.get_length(attribute_id_of_cstr(name), length(), length::mode_dip);
}

}  // namespace

bool get_text_attr_or_var(view* v, element* e, tool::chars name, tool::string& out) {
  window_param_hit hit;
  // An empty attribute is passed over in favour of the variable; the integer form does the same.
  if (!find_window_param(v, e, name, hit, [](const tool::ustring& t) { return !t.is_empty(); })) return false;
  out = tool::value::to_utf8(hit.from_attribute ? literal_of(hit.text) : hit.var);
  return true;
}

bool get_bool_attr_or_var(view* v, element* e, tool::chars name, bool& out) {
  window_param_hit hit;
  // Here any attribute present is taken, even an empty one, and hides the variable.
  if (!find_window_param(v, e, name, hit, [](const tool::ustring&) { return true; })) return false;
  out = hit.from_attribute ? is_true_text(hit.text.to_slice()) : hit.var.get_bool(false);
  return true;
}

bool get_int_attr_or_var(view* v, element* e, tool::chars name, int32_t& out) {
  window_param_hit hit;
  if (!find_window_param(v, e, name, hit, [](const tool::ustring& t) { return !t.is_empty(); })) return false;
  out = hit.from_attribute ? literal_of(hit.text).get_int32(0) : hit.var.get_int32(0);
  return true;
}

bool parse_blur_behind(tool::wchars text, int32_t& io) {
  bool recognised = false;
  // The merge starts from the caller's value, which also survives when no word is recognised.
  io = merge_window_words(text, blur_behind_keywords(), io, recognised);
  return recognised;
}

int32_t parse_window_corners(tool::wchars text) {
  bool recognised = false;
  return merge_window_words(text, window_corners_keywords(), keyword_marker::not_set, recognised);
}

int32_t attribute_list::get_window_corners(uint32_t name) const {
  return parse_window_corners(get(name).to_slice());
}

// A null root leaves the record untouched. Otherwise frame, the flags and alignment keep their
// previous values when not given, while blur-behind, corners and the lengths are replaced on every
// call.
void read_window_attributes(view* v, element* root, window_attributes& out) {
  if (!root) return;
  const attribute_list& atts = root->attributes;
  tool::string frame;
  tool::ustring custom;
  // A "window-frame" found as attribute or variable wins even if its word is unknown, which gives
  // 0; "custom-frame" is then not looked at.
  if (get_text_attr_or_var(v, root, "window-frame", frame))
    out.frame = frame_of(frame.to_slice());
  else if (atts.try_get(attribute_id_of_cstr("custom-frame"), custom))
    out.frame = custom_frame_of(custom.to_slice());

  bool flag = false;
  if (get_bool_attr_or_var(v, root, "window-resizable", flag))
    out.resizable = flag;
  else if (atts.has(attribute_id_of_cstr("resizeable")))
    out.resizable = atts.get_bool(attribute_id_of_cstr("resizeable"), true);
  if (get_bool_attr_or_var(v, root, "window-minimizable", flag)) out.minimizable = flag;
  if (get_bool_attr_or_var(v, root, "window-maximizable", flag)) out.maximizable = flag;

  // Reset first because the parse merges into what is there; flags from an earlier reading would
  // otherwise remain.
  out.blur_behind = window_attributes::not_given;
  parse_blur_behind(atts.get(attribute_id_of_cstr("window-blurbehind")).to_slice(), out.blur_behind);
  out.corners = atts.get_window_corners(attribute_id_of_cstr("window-corners"));

  out.width = window_length(root, "window-width");
  out.height = window_length(root, "window-height");
  out.min_width = window_length(root, "window-min-width");
  out.min_height = window_length(root, "window-min-height");
  out.max_width = window_length(root, "window-max-width");
  out.max_height = window_length(root, "window-max-height");
  get_int_attr_or_var(v, root, "window-alignment", out.alignment);
}

}  // namespace html
