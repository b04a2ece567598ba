// The element as a node: construction and teardown (freed from one loop, so that deep trees take
// no stack), type information and names, text, attaching to a parent, uid search and the
// children that layout visits.
#include <utility>

#include "html/dom/element.h"

#include "html/paint/animation.h"
#include "html/markup/attribute_names.h"
#include "html/style/css_content.h"
#include "html/style/matched_styles.h"
#include "html/behaviors/ctl.h"
#include "html/dom/element_class.h"
#include "html/dom/holders.h"
#include "html/layout/layout_data.h"
#include "html/style/style.h"
#include "html/style/style_prop_list.h"
#include "html/markup/tags.h"
#include "html/dom/text.h"
#include "html/view/view.h"
#include "tool/unicode/utf16.h"
#include "tool/unicode/utf8.h"

namespace html {
namespace {

// A teardown: the elements being taken apart, each with its children and how many are still
// to go (the last goes first), and the elements whose last reference went meanwhile. Freeing
// them from one loop keeps teardown of deep trees off the stack.
struct teardown {
  struct level {
    element* owner;
    node_list children;
    size_t left;
  };
  tool::array<level> levels;
  tool::array<element*> pending;
};
thread_local teardown* running_teardown = nullptr;

// Starts taking the element apart: it stays until its children have gone, cut off from every
// weak handle (its children's parent links among them), so that nothing reaches it meanwhile.
void take_apart(element* e, teardown& t) {
  e->before_final_release();
  e->layout->reset_layout();
  e->tool::weakable::destroy();
  size_t n = e->children.length();
  t.levels.push({e, std::move(e->children), n});
}

// Lets go of the next child of the innermost level. A child that only that list held goes at
// once (an element's own children become the next level). A child that someone else holds, or
// one with a side record (a template's content may outlive it), is detached whole first (its
// parent link already reads none): its tree stops being live and lets its script objects go.
void let_go_of_next_child(teardown::level& l) {
  size_t i = --l.left;
  if (i >= 2) __builtin_prefetch(l.children[i - 2].ptr());
  node* c = l.children[i].ptr();
  if (c->get_ref_count() > 1 || (c->is_element() && static_cast<element*>(c)->extras_if_made()))
    c->detach_from_parent(nullptr);
  l.children[i] = nullptr;
}

}  // namespace

element::element(uint32_t t)
    : tag(t),
      layout(layout_data::default_data()),
      used_style(style::placeholder()),
      computed_style(style::placeholder()),
      previous_style(style::placeholder()),
      shown_style(style::placeholder()),
      klass_(&element_class::plain()) {}

element::~element() {
  layout->reset_layout();
  for (size_t i = children.length(); i-- > 0;) children[i]->detach_from_parent(this);
  if (extras_) extras_->owner_link.reset();
  style_set.reset();
  extras_.reset();
  behaviors.reset();
  animations.reset();
  shown_style.reset();
  previous_style.reset();
  computed_style.reset();
  used_style.reset();
  layout.reset();
  children.release();
  theme.clear();
  lang.clear();
  attributes.clear();
  clear_listeners();
  tool::weakable::destroy();
}

// A tree is freed depth first from its last node back to its first, so that the blocks return
// to the allocator (which hands out the last block freed first) in the order in which the next
// tree built from them takes them: that tree lies in memory in document order again, as a
// fresh one does. An element released during a teardown waits and is taken apart right after
// the child that let it go.
void element::final_release() {
  if (running_teardown) {
    running_teardown->pending.push(this);
    return;
  }
  teardown t;
  running_teardown = &t;
  take_apart(this, t);
  for (;;) {
    while (!t.pending.is_empty()) take_apart(t.pending.pop(), t);
    if (t.levels.is_empty()) break;
    teardown::level& l = t.levels.last();
    if (l.left) {
      let_go_of_next_child(l);
      continue;
    }
    element* done = l.owner;
    t.levels.pop();
    delete done;
  }
  running_teardown = nullptr;
}

const void* element::element_type_id() {
  static const char id = 0;
  return &id;
}

const void* element::get_type_id() const { return klass_->type_id(); }
bool element::is_of_type(const void* id) const { return klass_->is_of_type(id); }
tool::chars element::get_type_name() const { return klass_->type_name(); }

tool::string element::get_node_name() const {
  int32_t id = int32_t(tag_id());
  return tag_name_of(id);
}

namespace {

tool::string utf8_of(tool::wchars w) {
  tool::array<uint8_t> bytes;
  while (!w.empty()) tool::utf8_append(tool::utf16_next(w), bytes);
  return tool::string(tool::chars(reinterpret_cast<const char*>(bytes.data()), bytes.length()));
}

tool::string upper_tag_name(uint32_t tag) {
  int32_t id = int32_t(tag);
  tool::string name = tag_name_of(id);
  name.make_unique();
  for (char& c : name.target())
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return name;
}

}  // namespace

tool::string element::get_debug_name() const {
  tool::string out("Element(");
  out.append(upper_tag_name(tag_id()).to_slice());
  tool::ustring id = attributes.get(attribute::id_id);
  if (!id.is_empty()) {
    out.append(tool::chars("#"));
    out.append(utf8_of(id.to_slice()).to_slice());
  }
  tool::ustring classes = attributes.get(attribute::id_class);
  if (!classes.is_empty()) {
    tool::string text = utf8_of(classes.to_slice());
    tool::chars rest = text.to_slice();
    // Every single space starts a piece; a trailing space starts none.
    while (!rest.empty()) {
      int64_t space = rest.index_of(' ');
      out.append(tool::chars("."));
      if (space < 0) {
        out.append(rest);
        break;
      }
      out.append(rest.sub(0, size_t(space)));
      rest = rest.sub(size_t(space) + 1);
    }
  }
  out.append(tool::chars(")"));
  return out;
}

tool::ustring element::get_short_selector() const {
  tool::string name = upper_tag_name(tag_id());
  tool::ustring out = tool::ustring::construct_utf8(
      tool::bytes(reinterpret_cast<const uint8_t*>(name.c_str()), name.length()));
  tool::ustring id = attributes.get(attribute::id_id);
  if (!id.is_empty()) {
    out.append(tool::wchars(u"#"));
    out.append(id.to_slice());
  }
  tool::ustring classes = attributes.get(attribute::id_class);
  if (!classes.is_empty()) {
    out.append(tool::wchars(u"."));
    out.append(classes.to_slice());
  }
  return out;
}

void element::append_text(tool::array<char16_t>& out) const {
  // Document order without recursion: a stack of (element, next child).
  tool::array<std::pair<const element*, size_t>> stack;
  stack.push({this, 0});
  while (!stack.is_empty()) {
    auto& [e, next] = stack.last();
    if (next >= e->children.length()) {
      stack.pop();
      continue;
    }
    const node* n = e->children[next++].ptr();
    if (n->is_element())
      stack.push({static_cast<const element*>(n), 0});
    else
      n->append_text(out);
  }
}

tool::ustring element::get_text() const {
  tool::array<char16_t> buffer;
  append_text(buffer);
  return tool::ustring(buffer.to_slice());
}

bool element::is_br() const { return tag_id() == tag::id_br; }

node* element::get_first_child() const { return children.is_empty() ? nullptr : children[0].ptr(); }
node* element::get_last_child() const { return children.is_empty() ? nullptr : children.last().ptr(); }

namespace {

// The element's own part of attaching: a re-attached element is live again and reads its
// inherited states, language and theme afresh.
void attach_one(element* e, element* parent, int index) {
  e->node::attach_to_parent(parent, index);
  e->internal_flags &= ~(flag::disposed | flag::inherited_states_cached | flag::parent_readonly | flag::parent_disabled);
  e->lang.clear();
  e->drop_layout(nullptr);
  e->drop_style_resources();
}

}  // namespace

void element::attach_to_parent(element* p, int index) {
  attach_one(this, p, index);
  if (children.is_empty()) return;
  // Re-attaching walks the subtree, so it runs from an explicit stack.
  tool::array<element*> stack;
  stack.push(this);
  while (!stack.is_empty()) {
    element* e = stack.pop();
    for (size_t i = 0; i < e->children.length(); ++i) {
      node* c = e->children[i].ptr();
      if (!c->is_element()) {
        c->attach_to_parent(e, int(i));
        continue;
      }
      auto* ce = static_cast<element*>(c);
      attach_one(ce, e, int(i));
      if (!ce->children.is_empty()) stack.push(ce);
    }
  }
}

node* element::find_by_uid(int32_t id) {
  tool::array<node*> stack;
  stack.push(this);
  while (!stack.is_empty()) {
    node* n = stack.pop();
    if (n->uid() == id) return n;
    if (!n->is_element()) continue;
    auto* e = static_cast<element*>(n);
    element_list layout_children;
    e->collect_children_with_generated(layout_children);
    for (const element_handle& c : layout_children)
      if (c->uid() == id) return c.ptr();
    for (const node_handle& c : e->children) stack.push(c.ptr());
  }
  return nullptr;
}

element* element::find_element_by_uid(int32_t id) {
  node* n = find_by_uid(id);
  return n && n->is_element() ? static_cast<element*>(n) : nullptr;
}

void element::detach_from_parent(element* e) {
  drop_layout(nullptr);
  if (extras_) extras_->owner_link.reset();
  node::detach_from_parent(e);
}

void element::reset_owner() {
  node::reset_owner();
  if (!has_flag(flag::synthetic_structure)) return;
  for (size_t i = children.length(); i-- > 0;) children[i]->reset_owner();
}

element* element::find_ancestor_matching_self_excluded(view* v) const {
  for (element* e = get_layout_parent(); e; e = e->get_layout_parent())
    if (e->is_block_box(v)) return e;
  return nullptr;
}

bool element::set_owner_element(element* e) {
  if (!e || !e->is_connected()) return false;
  extras().owner_link = e;
  return true;
}

css_content* element::get_css_content() {
  extra_fields& x = extras();
  if (!x.generated_content) x.generated_content = new css_content();
  return x.generated_content.ptr();
}

element::extra_fields& element::extras() {
  if (!extras_) extras_ = std::make_unique<extra_fields>();
  return *extras_;
}

void element::set_layer_root_link(element* root) {
  if (root) extras().layer_root = root;
  else if (extras_) extras_->layer_root.reset();
}

const tool::array<tool::handle<tool::resource>>& element::attachments() const {
  static const tool::array<tool::handle<tool::resource>> none;
  return extras_ ? extras_->attachments : none;
}

const var_map& element::css_variables() const {
  static const var_map none;
  return extras_ ? extras_->css_variables : none;
}

bool element::visit_child_nodes(node_visitor visitor) { return klass_->visit_child_nodes(*this, visitor); }

void element::collect_element_children(element_list& out) const { klass_->collect_element_children(*this, out); }

void element::collect_children_with_generated(element_list& out) const {
  css_content* g = generated();
  if (g && g->before) out.push(g->before);
  collect_element_children(out);
  if (!g) return;
  if (g->after) out.push(g->after);
  if (g->marker) out.push(g->marker);
  if (g->shade) out.push(g->shade);
}

bool element::visit_layout_children(tool::function_ref<bool(element*)> visitor) const {
  element_list list;
  collect_children_with_generated(list);
  for (const element_handle& e : list)
    if (visitor(e.ptr())) return true;
  return false;
}

void element::request_update(view* v, int kind) {
  if (v) v->request_update(this, kind);
}

tool::ustring element_match_key(const node* n) {
  if (!n || !n->is_element()) return {};
  auto* e = static_cast<const element*>(n);
  tool::ustring key;
  if (e->attributes.try_get(attribute::id_id, key)) return key;
  if (e->attributes.try_get(attribute::id_key, key)) return key;
  tool::value own;
  if ((e->tag_id() == tag::id_button || e->tag_id() == tag::id_option) &&
      const_cast<element*>(e)->get_own_value(nullptr, own))
    return own.to_string();
  return e->attributes.get(attribute::id_name);
}

}  // namespace html
