// Loading content into the rich-text editor: the content document that becomes the element's
// only child (from "src", a request for the element, or markup the scripts give), and the
// element's value and text, set and read back.
#include "html/behaviors/content_style.h"
#include "html/behaviors/richtext_ctl.h"
#include "html/dom/document.h"
#include "html/dom/text.h"
#include "html/markup/attribute_names.h"
#include "html/markup/istream.h"
#include "html/markup/ostream.h"
#include "html/markup/tags.h"
#include "html/markup/tree_builder.h"
#include "html/behaviors/atomic_edits.h"
#include "html/view/view.h"
#include "tool/text/text_ops.h"
#include "tool/text/text_split.h"

namespace html::behavior {

namespace {

bool focus_in_editor(view* v, element* e) {
  element* focus = v ? v->focus_element.ptr() : nullptr;
  return focus && focus->is_inside(e, true);
}

// A mark of the markup that landed in the content.
bool is_mark_in_content(const bookmark& b) { return b.is_live(); }

// A line of text content: a TEXT element holding one text node.
node_handle content_line(tool::wchars chars) {
  element_handle line(new element(tag::id_text));
  line->append_child(node_handle(new text(chars)), nullptr);
  return node_handle(line.ptr());
}

}  // namespace

element* richtext_ctl::serialization_root() const {
  element* d = content_document();
  return d ? d : element_;
}

bool richtext_ctl::request_content(view* v, element* e, tool::chars url) {
  tool::handle<request> r(new request(url, request::document_data));
  r->requester = e;
  r->add_requester(v, e);
  load_request = r;
  return v->load_request_async(r.ptr());
}

bool richtext_ctl::on_data_request(view* v, element* e, request* r) {
  if (element_ && r->kind == request::document_data && r->requester.ptr() == element_) load_request = r;
  r->add_requester(v, e);
  return false;
}

bool richtext_ctl::on_data_arrived(view* v, element* e, request* r) {
  if (!element_) return false;
  r->add_requester(v, e);
  if (r->kind != request::document_data || r != load_request.ptr() || request::is_set(r->consumed)) return false;
  r->consumed = 1;
  tool::handle<request> keep(r);
  load_document(v, e, r->get_effective_url().to_slice(), r->data_bytes(), r->charset.to_slice());
  load_request.reset();
  return false;
}

bool richtext_ctl::load_document(view* v, element* e, tool::chars url, tool::bytes bytes, tool::chars charset) {
  if (!v || !e) return false;
  tool::handle<element> keep(e);
  bool focused = focus_in_editor(v, e);
  load_request.reset();
  select(v, {}, {});
  content_root.reset();
  e->dispose_children(v);
  tool::handle<document> d(new document(tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(url.start), url.length)),
                                        tag::id_html));
  tool::ustring dir;
  if (e->attributes.try_get(attribute::id_dir, dir) && !dir.is_empty()) d->attributes.set(attribute::id_dir, dir);
  d->variables = this;
  d->attach_view(v);
  e->append_child(node_handle(d.ptr()), v);
  tool::string style_url = content_style_url(e);
  load_content_style_sheet(v, e, d.ptr(), style_url.to_slice());
  v->on_document_created(d.ptr());
  istream in(bytes, tool::string(url), false);
  if (charset.empty())
    in.switch_to_utf8();
  else
    in.set_encoding(charset);
  bookmark first_mark, second_mark;
  parse_document(v, in, d.ptr(), &first_mark, &second_mark);
  d->create_layout_object(v);
  e->ensure_style(v);
  // Markup without a body is edited as the document's own content.
  element* body = d->find_by_tag(tag::id_body, true, false);
  content_root = body ? body : d.ptr();
  v->on_document_ready(d.ptr(), false);
  e->ensure_layout(v);
  gool::size size = e->get_size();
  if (size.width > 0 && size.height > 0) d->layout_as_root(v, size);
  if (d->pending_resources == document::count_unset || d->pending_resources == 0) v->on_document_complete(d.ptr());
  d->ready_state = 1;
  bookmark start;
  ensure_editable_content(v, start);
  if (is_mark_in_content(first_mark) && is_mark_in_content(second_mark))
    select(v, first_mark, second_mark);
  else if (is_mark_in_content(first_mark) || is_mark_in_content(second_mark))
    select(v, is_mark_in_content(first_mark) ? first_mark : second_mark, {});
  else
    select(v, start, {});
  if (focused) v->set_focus_guarded(d.ptr(), 0, false);
  return true;
}

element_handle richtext_ctl::make_empty_line() {
  element_handle line(new element(tag::id_text));
  line->state |= state::synthetic;
  line->append_child(node_handle(new text(tool::wchars())), nullptr);
  return line;
}

bool richtext_ctl::ensure_editable_content(view* v, bookmark& b) {
  element* root = get_root();
  if (!root) return false;
  if (root->children.is_empty()) {
    element_handle line = make_empty_line();
    root->append_child(node_handle(line.ptr()), v);
    if (v) root->ensure_layout(v);
    b = line->first_caret_position();
    return true;
  }
  // The first caret stop of the content.
  if (!b.is_valid()) {
    b = root->first_caret_position();
    for (node* n = root; n; n = n->is_element() ? static_cast<element*>(n)->child(0).ptr() : nullptr)
      if (n->is_text() || !n->is_element() || static_cast<element*>(n)->children.is_empty()) {
        b = n->first_caret_position();
        break;
      }
  }
  return false;
}

bool richtext_ctl::refill_content(view* v, element* e, tool::function_ref<void()> fill) {
  bool focused = focus_in_editor(v, e);
  select(v, {}, {});
  content_root.reset();
  e->dispose_children(v);
  history.reset_history(v);
  fill();
  history.mark_saved(v);
  bookmark start;
  ensure_editable_content(v, start);
  select(v, start, {});
  if (focused) v->set_focus_guarded(e, 0, false);
  return true;
}

bool richtext_ctl::set_html_bytes(view* v, element* e, tool::bytes bytes) {
  return refill_content(v, e, [&] {
    int32_t result = 0;
    if (!bytes.empty()) v->insert_html(e, bytes, html::replace_content, tool::chars(), result);
  });
}

bool richtext_ctl::set_value(view* v, element* e, const tool::value& value) {
  tool::string utf8 = tool::value::to_utf8(value);
  return set_html_bytes(v, e, tool::bytes(reinterpret_cast<const uint8_t*>(utf8.c_str()), utf8.length()));
}

bool richtext_ctl::get_value(view*, element* e, tool::value& out) {
  ostream_w markup;
  e->emit_children(markup);
  out = tool::value::make_string(markup.buffer.to_slice());
  return true;
}

bool richtext_ctl::set_text(view* v, element* e, tool::wchars chars) {
  return refill_content(v, e, [&] {
    // The first line also when the text is empty, then every further line.
    tool::wchars rest = chars, line;
    if (!tool::next_line(rest, line)) line = {};
    e->append_child(content_line(line), v);
    while (tool::next_line(rest, line)) e->append_child(content_line(line), v);
    request_structure_update(v, e);
  });
}

bool richtext_ctl::get_text(view*, element* e, tool::ustring& out) {
  tool::array<char16_t> buffer;
  for (const node_handle& n : e->children) n->append_text_of_children(buffer);
  out = tool::ustring(buffer.to_slice());
  return true;
}

}  // namespace html::behavior
