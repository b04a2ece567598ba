// Elements written back as HTML: the start tag with the attributes in stored order, the
// content, the end tag. The wrappers layout makes (anonymous text and table parts) and the
// synthetic elements of controls are not the document's own: only their content is written.
// With a range, its callbacks run where the element's start and end positions meet its
// bookmarks.
#include "html/dom/attribute_list.h"
#include "html/dom/element.h"
#include "html/dom/markup_wrapper.h"
#include "html/dom/range_emission.h"
#include "html/markup/attribute_names.h"
#include "html/markup/ostream.h"
#include "html/markup/tags.h"
#include "tool/text/ascii.h"

namespace html {

bool is_markup_wrapper(const element& e) {
  return e.has_state(state::synthetic) || (!e.is_document() && e.has_flag(flag::synthetic_structure));
}

namespace {

void write_tag_name(ostream& out, const element& e) {
  int32_t id = int32_t(e.tag_id());
  out.write_literal(tag_name_of(id).to_slice());
}

bool is_password_field(const element& e) {
  if (e.tag_id() != tag::id_input) return false;
  tool::ustring type = e.attributes.get(attribute::id_type);
  tool::wchars password(u"password");
  if (type.length() != password.length) return false;
  for (size_t i = 0; i < password.length; ++i)
    if (tool::ascii::to_lower(type[i]) != password[i]) return false;
  return true;
}

}  // namespace

void attribute_list::emit_html(ostream& out, uint32_t left_out) const {
  escape_scope escaped(out, true);
  for (const attribute_item& item : items) {
    if (left_out != 0 && item.name == left_out) continue;
    out.write_literal(" ");
    out.write_literal(attribute_name_of(item.name).to_slice());
    if (item.value.is_empty()) continue;
    out.write_literal("=\"");
    out.write_escaped(item.value.to_slice());
    out.write_literal("\"");
  }
}

bool element::emit_start_tag(ostream& out) const {
  out.write_literal("<");
  write_tag_name(out, *this);
  attributes.emit_html(out, out.withholds_passwords && is_password_field(*this) ? attribute::id_value : 0);
  int32_t id = int32_t(tag_id());
  if (tag_content_model(id) == tag::content_empty) {
    out.write_literal("/>");
    return false;
  }
  out.write_literal(">");
  return true;
}

void element::emit_end_tag(ostream& out) const {
  out.write_literal("</");
  write_tag_name(out, *this);
  out.write_literal(">");
}

void element::emit_children(ostream& out, const range_emission_ctx* range) const {
  escape_scope escaped(out, tag_content_model(int32_t(tag_id())) != tag::content_raw_text);
  for (const node_handle& child : children) child->emit_html(out, range);
}

void element::emit_html(ostream& out, const range_emission_ctx* range) const {
  // The subtree is walked with a stack of its own, so that depth costs no native stack.
  struct level {
    const element* e;
    size_t next;
    uint8_t saved_escape;
    bool tags;
  };
  tool::array<level> open;
  auto pass = [&](const element* e, bool end) {
    if (range && range->touches(e)) range->pass(end ? e->make_end_position() : e->make_start_position());
  };
  auto enter = [&](const element* e) {
    pass(e, false);
    bool tags = !is_markup_wrapper(*e);
    if (tags && !e->emit_start_tag(out)) {
      pass(e, true);
      return;
    }
    open.push({e, 0, out.escape_text, tags});
    out.escape_text = tag_content_model(int32_t(e->tag_id())) != tag::content_raw_text;
  };
  enter(this);
  while (!open.is_empty()) {
    level& top = open.last();
    if (top.next < top.e->children.length()) {
      const node* child = top.e->children[top.next++].ptr();
      if (child->is_element())
        enter(static_cast<const element*>(child));
      else
        child->emit_html(out, range);
      continue;
    }
    out.escape_text = top.saved_escape;
    if (top.tags) top.e->emit_end_tag(out);
    pass(top.e, true);
    open.pop();
  }
}

}  // namespace html
