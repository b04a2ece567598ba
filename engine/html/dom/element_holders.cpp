// The element's holders: side objects kept in its attachments, looked up by class, and the style
// set it declares or inherits. The inherited style set is cached on every element on the way
// down from the nearest ancestor that knows its own.
#include <utility>

#include "html/dom/document_fragment.h"
#include "html/dom/element.h"
#include "html/dom/holders.h"
#include "html/css/style_bag.h"
#include "html/view/view.h"

namespace html {
namespace {

// The first attached holder of class H.
template <class H>
H* first_holder(const element& e) {
  for (const tool::handle<tool::resource>& a : e.attachments())
    if (a && a->is_of_type(H::type_id())) return static_cast<H*>(a.ptr());
  return nullptr;
}

}  // namespace

void element::add_line_number(int line) { extras().attachments.push(new line_no_holder(line)); }

int element::source_line() const {
  const line_no_holder* h = first_holder<line_no_holder>(*this);
  return h ? h->line : int(0x80000000u);
}

void element::add_sequential_id(const tool::string& id) { extras().attachments.push(new sequential_id_holder(id)); }

tool::string element::get_sequential_id() const {
  const sequential_id_holder* h = first_holder<sequential_id_holder>(*this);
  return h ? h->id : tool::string();
}

void element::add_value(tool::value& v) {
  auto* h = new value_holder();
  extras().attachments.push(h);
  h->value = v;
  v.clear();
}

void element::set_held_value(const tool::value& v) {
  value_holder* h = first_holder<value_holder>(*this);
  if (!h) {
    h = new value_holder();
    extras().attachments.push(h);
  }
  h->value = v;
  internal_flags |= flag::value_held;
}

// Posted: the view's element value lays the element out, which its style resolution must not.
void element::apply_held_value(view* v) {
  internal_flags &= ~flag::value_held;
  element_handle self(this);
  tool::weak_handle<view> target(v);
  v->post_callback([self, target] {
    tool::handle<view> shown = target.lock();
    value_holder* h = first_holder<value_holder>(*self);
    if (!shown || !h) return;
    if (!self->is_connected() || self->is_disposed()) {
      self->internal_flags |= flag::value_held;
      return;
    }
    tool::value held = h->value;
    self->remove_value_holders();
    shown->set_element_value(self.ptr(), held);
  });
}

void element::attach_template_content() {
  tool::handle<fragment_holder> holder(new fragment_holder());
  tool::handle<document_fragment> content(new document_fragment());
  content->set_index(-2);
  content->set_parent_link(this, parent_link::held);
  content->set_parent(this);
  std::swap(children, content->children);
  for (size_t i = 0; i < content->children.length(); ++i) {
    node* c = content->children[i].ptr();
    c->set_parent_link(content.ptr());
    c->set_parent(content.ptr());
    c->set_index(int32_t(i));
  }
  internal_flags &= ~flag::children_numbered;
  content->internal_flags &= ~flag::children_numbered;
  holder->fragment = content;
  extras().attachments.push(holder);
}

tool::handle<document_fragment> element::template_content() const {
  const fragment_holder* h = first_holder<fragment_holder>(*this);
  return h ? h->fragment : nullptr;
}

void element::set_style_set(const tool::string& name, const tool::string& url, uint8_t set_flag) {
  tool::handle<style_set_holder> h(new style_set_holder());
  h->name = name;
  h->url = url;
  h->flag = set_flag;
  h->owner = this;
  style_set = h;
}

void element::set_style_bag(style_bag* bag) {
  tool::handle<style_set_holder> h(new style_set_holder());
  h->bag = bag;
  h->owner = this;
  style_set = h;
}

style_set_holder* element::resolve_style_set() {
  style_set_holder* none = style_set_holder::no_style_set();
  element* e = this;
  while (e && !e->style_set) e = e->parent();
  style_set_holder* inherited = e ? e->style_set.ptr() : none;
  // Every element climbed past takes what was found, so that the next ask stops at once.
  for (element* u = this; u != e; u = u->parent()) u->style_set = inherited;
  return inherited == none ? nullptr : inherited;
}

}  // namespace html
