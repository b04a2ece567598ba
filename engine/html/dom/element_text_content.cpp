// The element's text and value, and its content replaced by text or markup. Behaviors are asked
// first wherever they may keep the content themselves.
#include "html/behaviors/ctl.h"
#include "html/dom/document.h"
#include "html/dom/element.h"
#include "html/dom/text.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/view/view.h"

namespace html {

namespace {

// Appends the element's own part; true when its children's text follows.
bool text_content_own_part(const element& e, tool::array<char16_t>& out, bool deep) {
  // A line break contributes CR LF, and the false result keeps the caller from descending into it.
  if (e.is_br()) return out.append(tool::wchars(u"\r\n")), false;
  tool::ustring t;
  if (e.attributes.try_get(attribute::id_alt, t)) return out.append(t.to_slice()), false;
  // With deep set, atomic inlines are walked like other elements. Otherwise one holding only
  // non-element children still yields their text, while an empty one or one with an element child
  // yields its "value" attribute, if present.
  if (deep || !e.is_atomic_inline(nullptr)) return true;
  bool element_child = false;
  for (const node_handle& c : e.children) element_child |= c->is_element();
  if (!e.children.is_empty() && !element_child) return true;
  if (e.attributes.try_get(attribute::id_value, t)) out.append(t.to_slice());
  return false;
}

}  // namespace

// The starting element passes the same test as its descendants, so an "alt" on it replaces its
// whole content. For children "a", BR, "b" the walk appends a, CR LF, b.
void element::append_text(tool::array<char16_t>& out, bool deep) const {
  if (!text_content_own_part(*this, out, deep)) return;
  // Document order without recursion: a stack of (element, next child).
  tool::array<std::pair<const element*, size_t>> stack;
  stack.push({this, 0});
  while (!stack.is_empty()) {
    // Both names refer into the stack's last entry, so next must advance before the push below,
    // which may move the entries; neither is used after it.
    auto& [e, next] = stack.last();
    if (next >= e->children.length()) {
      stack.pop();
      continue;
    }
    const node* n = e->children[next++].ptr();
    if (n->is_comment()) continue;
    if (!n->is_element()) {
      n->append_text(out);
      continue;
    }
    auto* child = static_cast<const element*>(n);
    if (text_content_own_part(*child, out, deep)) stack.push({child, 0});
  }
}

// Behaviors answer first; then a lone text child is returned directly, and only mixed content
// needs the deep walk.
tool::ustring element::get_value_text(view* v) {
  element_handle hold(this);
  tool::ustring out;
  if (visit_behaviors(behaviors, [&](ctl* b) { return b->get_text(v, this, out); })) return out;
  if (children.length() == 1 && children[0]->is_text()) return tool::ustring(children[0]->get_text_slice());
  if (children.is_empty()) return out;
  tool::array<char16_t> buffer;
  append_text(buffer, true);
  return tool::ustring(buffer.to_slice());
}

void element::set_text_content(tool::wchars content, view* v) {
  node_handle t(new text(content));
  if (!v) {
    if (document* d = get_owner_document()) v = d->get_document_view();
  }
  if (v) {
    dispose_children(v);
    append_child(t, v);
    return;
  }
  // The text's parent link is set when this element is next attached.
  node_list taken = std::move(children);
  // The list was moved out beforehand, so the old nodes are detached while children is already
  // empty.
  for (size_t i = taken.length(); i-- > 0;) taken[i]->detach_from_parent(this);
  children.push(t);
}

void element::set_text(const tool::ustring& s, view* v) {
  element_handle hold(this);
  if (visit_behaviors(behaviors, [&](ctl* b) { return b->set_text(v, this, s.to_slice()); })) return;
  // Asked before the replacement, while the border box still reflects the old content.
  if (v) v->refresh_element_area(this, border_box(v));
  set_text_content(s.to_slice(), v);
}

bool element::set_html(view* v, tool::bytes markup) {
  element_handle hold(this);
  if (visit_behaviors(behaviors, [&](ctl* b) { return b->set_html(v, this, markup); })) return true;
  // Without a view only a behavior can take the markup.
  if (!v) return false;
  int32_t result = 0;
  return v->insert_html(this, markup, 0, get_document_url().to_slice(), result);
}

tool::string element::get_document_url() const {
  document* d = get_owner_document();
  return d ? d->get_url().compose() : tool::string();
}

}  // namespace html
