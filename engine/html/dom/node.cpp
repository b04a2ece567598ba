// The node's base behaviour: uids counted down from one process-wide counter, the script-value
// hook, parent links, sibling steps, deep equality and node-level removal.
#include "html/dom/node.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "html/dom/document.h"
#include "html/dom/document_fragment.h"
#include "html/dom/element.h"
#include "html/dom/edit_count.h"
#include "html/dom/kept_matching.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {
namespace {

std::atomic<int32_t> uid_counter{0};
std::atomic<script_link::release_function> release_script_value{nullptr};
std::atomic<script_link::retain_function> retain_script_value{nullptr};
std::atomic<script_link::object_function> script_object_function{nullptr};
// Moves of nodes that had children start a new epoch; the owners known from older ones are stale.
std::atomic<uint64_t> tree_epoch{1};

}  // namespace

int32_t next_node_uid() {
  // The restart is a compare-exchange, so two threads that both see a wrapped counter restart
  // it once and still take distinct values.
  int32_t seen = uid_counter.load();
  while (seen <= 0 && !uid_counter.compare_exchange_weak(seen, 1000)) {
  }
  return ~uid_counter.fetch_add(1);
}

void script_link::set_release(release_function f) { release_script_value = f; }

void script_link::set_retain(retain_function f) { retain_script_value = f; }

void script_link::set_object_function(object_function f) { script_object_function = f; }

bool script_link::script_object_of(JSContext* context, node* n, JSValue* out) {
  object_function f = script_object_function.load();
  return f && f(context, n, out);
}

void script_link::clear() {
  uint64_t v = std::exchange(value_, 0);
  if (std::exchange(strong_, false) && v)
    if (release_function f = release_script_value.load()) f(v);
}

void script_link::hold() {
  if (strong_ || !value_) return;
  if (retain_function f = retain_script_value.load()) f(value_);
  strong_ = true;
}

// The release may free the value at once, whose finalizer then forgets it.
void script_link::let_go() {
  if (!strong_ || !forgets_link_) return;
  strong_ = false;
  if (release_function f = release_script_value.load()) f(value_);
}

static_assert(sizeof(node) == 64, "a node's fields fill one 64-byte block");

node::node() : node_id(next_node_uid()) {}

node::~node() {
  forget_known_owners();
  script_.clear();
  layout_parent_.reset();
  parent_.reset();
  drop_handle_word();
}

const void* node::node_type_id() {
  static const char id = 0;
  return &id;
}

bool node::query_by_type_name(tool::chars name, void** out) {
  if (name == get_type_name() || name == tool::chars("node.html")) {
    *out = this;
    return true;
  }
  if (name == tool::chars("script_expando.tool")) {
    *out = static_cast<tool::script_expando_interface*>(this);
    return true;
  }
  return false;
}

bool node::get_script_object(JSContext* context, JSValue* out) { return script_link::script_object_of(context, this, out); }

element* node::parent() const { return parent_.ptr(); }

void node::set_parent_link(element* e, parent_link kind) {
  if (parent_.ptr() != e || link_kind_ != kind) link_parent(e, kind);
}

void node::link_new_child(element* e, int32_t index) {
  note_matching_inputs_changed();
  parent_ = e;
  e->was_parent_ = true;
  link_kind_ = parent_link::child;
  in_live_tree_ = e->in_live_tree();
  index_ = index;
}

void node::clear_links() {
  link_parent(nullptr);
  layout_parent_.reset();
  index_ = -1;
}

void node::link_parent(element* e, parent_link kind) {
  // A node's place among its siblings or ancestors is what selectors read.
  note_matching_inputs_changed();
  forget_known_owners();
  if (is_element()) static_cast<element*>(this)->known_owner_epoch_ = 0;
  parent_ = e;
  if (e) e->was_parent_ = true;
  link_kind_ = kind;
  set_live_tree(is_document() || (e && kind != parent_link::associated && e->in_live_tree()));
}

// A walk without recursion, as trees may be deep; a node that already is as asked has a subtree
// that is too. A node without children, as each is when the parser adds it, needs no stack.
void node::set_live_tree(bool live) {
  if (in_live_tree_ == live) return;
  tool::array<node*> pending;
  for (node* n = this;; n = pending.pop()) {
    n->in_live_tree_ = live;
    if (live)
      n->script_.hold();
    else
      n->script_.let_go();
    if (n->is_element()) {
      auto* e = static_cast<element*>(n);
      for (const node_handle& child : e->children)
        if (child->in_live_tree_ != live && !child->is_document()) pending.push(child.ptr());
      // Only an element with attachments may hold a template's content.
      if (e->extras_if_made())
        if (tool::handle<document_fragment> content = e->template_content())
          if (content->in_live_tree_ != live) pending.push(content.ptr());
    }
    if (pending.is_empty()) return;
  }
}

void node::forget_known_owners() const {
  if (!was_parent_) return;
  tree_epoch.fetch_add(1, std::memory_order_relaxed);
  note_ancestry_changed();
}

bool node::is_equal_node(const node* other) const {
  // Iterative, so that deep trees compare without deep recursion.
  tool::array<std::pair<const node*, const node*>> pending;
  pending.push({this, other});
  while (!pending.is_empty()) {
    auto [a, b] = pending.pop();
    if (!b || a->is_element() != b->is_element()) return false;
    if (!a->is_element()) {
      // A comment counts as empty text, so two comments are always equal.
      tool::wchars ta = a->is_text() ? a->get_text_slice() : tool::wchars();
      tool::wchars tb = b->is_text() ? b->get_text_slice() : tool::wchars();
      if (!(ta == tb)) return false;
      continue;
    }
    auto* ea = static_cast<const element*>(a);
    auto* eb = static_cast<const element*>(b);
    if (ea->tag_id() != eb->tag_id()) return false;
    if (!(element_match_key(ea).to_slice() == element_match_key(eb).to_slice())) return false;
    if (ea->children.length() != eb->children.length()) return false;
    for (size_t i = ea->children.length(); i-- > 0;)
      pending.push({ea->children[i].ptr(), eb->children[i].ptr()});
  }
  return true;
}

gool::rect node::get_client_rect(view* v) {
  // The bounding box of the node's text, as its text block lays it out.
  element* p = parent();
  if (!p || !p->is_visible_up_to(v)) return {};
  return text_range_rect(v, first_caret_position(), last_caret_position());
}

view* node::get_document_view() const {
  document* d = get_owner_document();
  return d ? d->get_document_view() : nullptr;
}

document* node::get_owner_document() const {
  // Climbs without recursion to the nearest document, or to an ancestor that knows it from this
  // epoch, then tells the ancestors passed, so that the next lookup from below stops at once.
  const uint64_t now = tree_epoch.load(std::memory_order_relaxed);
  document* found = nullptr;
  element* stop = nullptr;
  for (element* p = parent(); p; p = p->parent()) {
    if (p->is_document()) found = static_cast<document*>(p);
    else if (p->known_owner_epoch_ == now) found = p->known_owner_;
    else continue;
    stop = p;
    break;
  }
  for (element* p = parent(); p != stop; p = p->parent()) {
    p->known_owner_ = found;
    p->known_owner_epoch_ = now;
  }
  return found;
}

element* node::get_document_host() const {
  for (element* lp = get_layout_parent(); lp; lp = lp->get_layout_parent())
    if (lp->is_document()) return lp->get_document_host();
  return nullptr;
}

int32_t node::get_index() const {
  element* p = index_ >= 0 ? parent() : nullptr;
  return p ? index_in(p) : index_;
}

int32_t node::index_in(element* p) const {
  if (!p->holds_at_its_index(this)) p->renumber_stale_children();
  return index_;
}

// Scripts walk trees through siblings: the parent is found once for the step.
node* node::get_next_sibling() const {
  element* p = parent();
  if (!p) return nullptr;
  p->renumber_children();
  int32_t i = index_in(p);
  if (i < 0 || i >= p->child_count() - 1) return nullptr;
  return p->children[i + 1].ptr();
}

node* node::get_previous_sibling() const {
  element* p = parent();
  if (!p) return nullptr;
  p->renumber_children();
  int32_t i = index_in(p);
  if (i <= 0 || i > p->child_count()) return nullptr;
  return p->children[i - 1].ptr();
}

const style* node::get_parent_style(view* v) const {
  element* lp = get_layout_parent();
  return lp ? lp->get_style(v) : style::placeholder();
}

tool::ustring node::get_lang() const {
  element* p = parent();
  return p ? p->get_lang() : tool::ustring();
}

tool::ustring node::get_theme() const {
  element* p = parent();
  return p ? p->get_theme() : tool::ustring();
}

void node::attach_to_parent(element* p, int index) {
  set_parent_link(p);
  reset_owner();
  index_ = index;
}

bool node::is_connected() const {
  element* p = parent();
  if (!p) return false;
  return index_ != -1 || !p->is_document();
}

void node::detach_from_parent(element* e) {
  if (parent() == e) {
    clear_links();
    return;
  }
  layout_parent_.reset();
}

void node::clear_parent() { clear_links(); }

void node::reset_owner() {
  // The node is laid out under its parent from now on: a change only when the owner was another.
  if (element* owner = layout_parent_.ptr(); owner && owner != parent()) note_content_changed();
  layout_parent_.reset();
}

void node::set_parent(element* e) {
  if (get_layout_parent() != (e ? e : parent())) note_content_changed();
  layout_parent_ = e;
}

element* node::find_ancestor_matching(view* v) const {
  for (element* e = parent(); e; e = e->parent())
    if (e->is_block_box(v)) return e;
  return nullptr;
}

element* node::get_layout_parent() const {
  if (element* lp = layout_parent_.ptr()) return lp;
  return parent();
}

element* node::containing_text_block() const {
  for (element* e = get_layout_parent(); e; e = e->get_layout_parent())
    if (e->is_text_block()) return e;
  return nullptr;
}

namespace {

// Climbs to the first element that bounds a focus or scroll scope.
template <class Stop>
element* find_scope(const node* n, bool layout_chain, Stop stop) {
  element* e = layout_chain ? n->get_element_or_parent() : n->get_element_self();
  while (e) {
    if (e->is_layout_box() || stop(e)) return e;
    element* up = layout_chain ? e->get_layout_parent() : e->parent();
    if (!up) return e;
    e = up;
  }
  return nullptr;
}

}  // namespace

element* node::find_focus_scope_ancestor(bool layout_chain) const {
  return find_scope(this, layout_chain, [](element* e) { return e->is_hidden_by_own_style(); });
}

element* node::find_scroll_scope_ancestor(bool layout_chain) const {
  return find_scope(this, layout_chain, [](element* e) { return e->is_table_row(); });
}

element* node::find_ancestor_by_test(view* v) const {
  element* e = get_element_self();
  while (e && !e->is_block_box(v) && e->parent()) e = e->parent();
  return e;
}

element* node::get_owner_behavior_root() const {
  element* lp = layout_parent_.ptr();
  if (!lp) return nullptr;
  element* scope = lp->find_focus_scope_ancestor(true);
  return scope && scope->is_text_block() ? scope : nullptr;
}

bookmark node::get_position_in_parent(bool after) const {
  bookmark b;
  b.target = parent();
  b.pos = get_index();
  b.after = after;
  return b;
}

bookmark bookmark::start_of(const node* n) {
  bookmark b;
  b.target = const_cast<node*>(n);
  b.pos = 0;
  return b;
}

bookmark bookmark::end_of(const node* n, int count) {
  bookmark b = start_of(n);
  if (count > 0) {
    b.pos = count - 1;
    b.after = true;
  }
  return b;
}

bool node::is_inside(const node* n, bool include_self) const {
  for (const node* p = include_self ? this : parent(); p; p = p->parent())
    if (p == n) return true;
  return false;
}

bool node::is_descendant_of(const node* n, bool include_self) const {
  for (const node* p = include_self ? this : get_layout_parent(); p; p = p->get_layout_parent())
    if (p == n) return true;
  return false;
}

void node::step_position_flag(bookmark& b) const {
  if (!b.after) return;
  b.after = false;
  b.pos = b.at() + 1;
}

bool node::remove_from_parent(bool detach, view* v) { return remove_from_parent_node(detach, v); }

bool node::remove_from_parent_node(bool detach, view* v) {
  tool::handle<node> self(this);
  tool::handle<element> p(parent());
  if (!p) return false;
  int i = 0;
  if (is_connected()) i = p->on_child_removed(this);
  // A fragment's element children are numbered again too; only the restyle is not its own.
  p->internal_flags &= ~flag::children_numbered;
  if (!p->is_document_fragment()) {
    p->internal_flags &= ~flag::inherited_states_cached;
    if (v && v->defer_to_mutation_scope(p.ptr(), 2)) {
      for (int k = std::max(i, 0); k < p->child_count(); ++k)
        if (p->children[k]->is_element()) static_cast<element*>(p->children[k].ptr())->request_restyle(v);
      p->drop_layout(v);
      p->derive_attribute_states();
    }
  }
  layout_parent_.reset();
  link_parent(detach ? nullptr : p->get_owner_document(), parent_link::associated);
  return true;
}

}  // namespace html
