// The keyed walk. When every kid and every child has a key of its own, the kid-by-kid walk
// comes to this: a child is reused for the kid with its key when they are of one kind (the same
// tag, or the same component code), every other child goes, and the other kids are built. This
// reaches that end without moving or removing children one by one: the children are put in
// order at once, so that reversing or thinning a long list costs time linear in its length.
#include "html/view/view.h"
#include "tool/containers/hash_table.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/reactor.h"
#include "xdomjs/runtime/reactor_morph.h"
#include "xdomjs/runtime/reactor_render.h"
#include "xdomjs/runtime/vnode.h"

namespace qjs {
namespace {

struct keyed_kid {
  tool::ustring key;
  // The tag id of an element kid; -1 for a component, whose function is the tag.
  int64_t tag = -1;
  hvalue component;
  html::node_handle reused;
};

bool read_kid(context& c, const hvalue& kid, keyed_kid& out) {
  JSContext* ctx = c.engine_context();
  if (!is_vnode(ctx, kid.get())) return false;
  out.key = vnode_key(ctx, kid.get());
  if (out.key.is_empty()) return false;
  hvalue tag = vnode_tag(kid.get());
  if (JS_IsString(tag.get())) {
    out.tag = interned_tag_of(ctx, kid.get());
    return true;
  }
  out.component = tag;
  return JS_IsFunction(ctx, tag.get());
}

// Whether the child is of the kid's kind: a plain element of its tag, or an element of a
// component with the same code.
bool same_kind(context& c, const keyed_kid& kid, html::element* e) {
  hvalue factory = component_state(c, e, atom_symbol_factory);
  if (kid.tag >= 0) return factory.is_empty() && int64_t(e->tag_id()) == kid.tag;
  return !factory.is_empty() && JS_IsFunction(c.engine_context(), factory.get()) &&
         JS_IsSameCode(kid.component.get(), factory.get());
}

tool::ustring child_key(context& c, html::element* e) {
  return component_state(c, e, atom_symbol_factory).is_empty() ? html::element_match_key(e)
                                                                : component_element_key(c, e);
}

}  // namespace

bool morph_keyed_children(context& c, const tool::array<hvalue>& kids, html::element* p) {
  if (kids.is_empty() || p->children.is_empty()) return false;
  tool::array<keyed_kid> keyed(kids.length());
  tool::hash_table<tool::ustring, size_t> kid_at(kids.length());
  for (size_t i = 0; i < kids.length(); ++i) {
    if (!read_kid(c, kids[i], keyed[i]) || kid_at.exists(keyed[i].key)) return false;
    kid_at(keyed[i].key) = i;
  }
  tool::array<tool::ustring> child_keys;
  child_keys.reserve(p->children.length());
  tool::hash_table<tool::ustring, bool> seen(p->children.length());
  for (const html::node_handle& n : p->children) {
    if (!n->is_element()) return false;
    tool::ustring key = child_key(c, static_cast<html::element*>(n.ptr()));
    if (key.is_empty() || seen.exists(key)) return false;
    seen(key) = true;
    child_keys.push(key);
  }
  for (size_t i = 0; i < child_keys.length(); ++i) {
    const html::node_handle& n = p->children[i];
    size_t kid = 0;
    if (kid_at.find(child_keys[i], kid) && same_kind(c, keyed[kid], static_cast<html::element*>(n.ptr())))
      keyed[kid].reused = n;
  }
  html::node_list order;
  order.reserve(kids.length());
  // Built kids wait in the list until the children are arranged; a failure disposes of them.
  struct unplaced_guard {
    html::node_list& list;
    ~unplaced_guard() {
      for (const html::node_handle& n : list) dispose_unplaced(n.ptr());
    }
  } guard{order};
  for (size_t i = 0; i < kids.length(); ++i) {
    html::node_handle n = keyed[i].reused ? reactor_morph_node(c, kids[i], keyed[i].reused.ptr())
                                          : make_node_for_kid(c, kids[i], p);
    if (n) order.push(n);
  }
  // The children no kid reused leave as the order is put in place.
  p->arrange_children(order.to_slice(), view_when_connected(c, p));
  return true;
}

}  // namespace qjs
