// The members that move nodes into, out of and around an element. Every check is made before
// the first change, so that a refused call leaves both trees as they were.
#include <algorithm>

#include "html/dom/element.h"
#include "html/markup/tags.h"
#include "html/view/mutation_scope.h"
#include "xdomjs/dom/element_members.h"
#include "xdomjs/dom/element_mutation.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {

html::view* mutation_view(JSContext* ctx) { return xcontext(ctx).get_view(); }

// The two callers treat a null answer differently: unwrap_in_place returns false and changes
// nothing, while replace_with throws.
html::element* script_parent(const html::node* n) {
  html::element* p = n->is_connected() ? n->parent() : nullptr;
  return p && !p->has_flag(html::flag::no_script_object) ? p : nullptr;
}

// Members that must answer a missing container in another way, such as remove_child and
// replace_child, call mutation_container_of themselves.
html::element_handle container_or_refuse(JSContext* ctx, html::element* e) {
  html::element_handle c = mutation_container_of(ctx, e);
  if (!c) throw om::type_error("operation disabled");
  return c;
}

// The test is made on the container, since that is where the node would land. A null n passes. A
// node elsewhere in the tree passes too, even a present child of the container, which is how
// children are reordered.
void refuse_cycle(const html::element* container, const html::node* n) {
  if (n && (n == container || container->is_inside(n, false))) throw om::type_error("node contains the element");
}

// True means that n was a fragment, not that anything was appended: an empty fragment adds nothing
// and still answers true, so a caller must not go on to push n itself.
bool take_fragment_children(const html::node_handle& n, html::node_list& out) {
  if (!n->is_fragment_root()) return false;
  // Collecting into a separate list first keeps the nodes already in out, whatever take_children
  // does with the list it is given.
  html::node_list taken;
  n->take_children(taken);
  for (const html::node_handle& c : taken) out.push(c);
  return true;
}

// A node that is no fragment leaves its parent here, so an index among its former siblings has to
// be read after this call.
void take_for_insertion(const html::node_handle& n, html::view* v, html::node_list& out) {
  if (take_fragment_children(n, out)) return;
  if (n->is_connected()) n->remove_from_parent(false, v);
  out.push(n);
}

namespace element_member {
namespace {

// A fragment's children moved, and the fragment is not what the script gets back.
JSValue inserted(JSContext* ctx, const html::node* n, JSValueConst given) {
  // The argument is only borrowed from the caller, so handing it back takes a reference of its
  // own.
  return n->is_fragment_root() ? JS_NULL : JS_DupValue(ctx, given);
}

// Inserts next to ref, a child of the container, read after the node left its place; anything
// else as ref appends.
JSValue insert_next_to(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv, int after) {
  // The arguments are unwrapped last to first and the element after them, as in the other members
  // here; changing the order could change which error a script sees.
  tool::handle<html::node> ref = unwrap_node(ctx, arg_at(argc, argv, 1));
  tool::handle<html::node> n = unwrap_node(ctx, arg_at(argc, argv, 0));
  html::element_handle e(element_this(ctx, self));
  if (!n) return JS_NULL;
  html::element_handle container = container_or_refuse(ctx, e.ptr());
  refuse_cycle(container.ptr(), n.ptr());
  html::view* v = mutation_view(ctx);
  // Has to come before the removal below: a node that is its own reference would lose the very
  // place it is to be inserted at.
  if (ref == n) return JS_DupValue(ctx, argv[0]);
  if (!ref || ref->parent() != container.ptr() || !ref->is_connected()) {
    container->append_child(n, v);
    return inserted(ctx, n.ptr(), argv[0]);
  }
  if (n->is_connected()) n->remove_from_parent(false, v);
  // With children n, a, ref, taking n out moves ref from index 2 to 1. Inserting before it then
  // uses 1 and gives a, n, ref; inserting after it uses 2 and gives a, ref, n. The old index 2
  // would have put n on the wrong side of ref.
  container->insert_child_at(ref->get_index() + after, n, v);
  return inserted(ctx, n.ptr(), argv[0]);
}

}  // namespace

JSValue append_child(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  tool::handle<html::node> n = unwrap_node(ctx, arg_at(argc, argv, 0));
  html::element_handle e(element_this(ctx, self));
  if (!n) return JS_NULL;
  html::element_handle container = container_or_refuse(ctx, e.ptr());
  refuse_cycle(container.ptr(), n.ptr());
  // No index is needed for an append, so n is passed on without being detached first, unlike in
  // insert_next_to.
  container->append_child(n, mutation_view(ctx));
  return inserted(ctx, n.ptr(), argv[0]);
}

JSValue insert_before(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  return insert_next_to(ctx, self, argc, argv, 0);
}

JSValue insert_after(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  return insert_next_to(ctx, self, argc, argv, 1);
}

JSValue swap_with(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  html::element_handle other(unwrap_element(ctx, arg_at(argc, argv, 0)));
  html::element_handle e(element_this(ctx, self));
  if (!other) return JS_FALSE;
  auto tabular = [](const html::element* x) { return x->tag_id() == html::tag::id_tr || x->tag_id() == html::tag::id_td; };
  // A tr swaps only with a tr and a td only with a td. A div and a span pass, since neither is
  // tabular, but a div and a td are refused.
  if ((tabular(e.ptr()) || tabular(other.ptr())) && e->tag_id() != other->tag_id())
    throw om::type_error("swapWith: incompatible locations");
  return JS_NewBool(ctx, e->swap_with(other.ptr(), mutation_view(ctx)));
}

// The element gives its place to its children. Without a parent the children would be lost:
// nothing changes then.
JSValue unwrap_in_place(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  html::element_handle e(element_this(ctx, self));
  html::element_handle parent(script_parent(e.ptr()));
  if (!parent) return JS_FALSE;
  html::view* v = mutation_view(ctx);
  html::mutation_scope scope(v, parent.ptr());
  // Read while the element is still in the parent. For a parent holding a, e, b with e holding c,
  // d, the index is 1, and inserting there once e is gone gives a, c, d, b.
  int at = std::max(0, e->get_index());
  // The children are copied first because removing them changes the list that the slice looks
  // into.
  html::node_list children;
  for (const html::node_handle& c : e->get_child_nodes_slice()) children.push(c);
  for (const html::node_handle& c : children) c->remove_from_parent(false, v);
  e->remove_from_parent(false, v);
  xcontext(ctx).adopt_detached_element(e.ptr());
  parent->insert_children_at(at, children.to_slice(), v);
  return JS_TRUE;
}

JSValue wrap_nodes(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  html::element_handle wrapper(unwrap_element(ctx, arg_at(argc, argv, 2)));
  tool::handle<html::node> last = unwrap_node(ctx, arg_at(argc, argv, 1));
  tool::handle<html::node> first = unwrap_node(ctx, arg_at(argc, argv, 0));
  html::element_handle e(element_this(ctx, self));
  html::view* v = mutation_view(ctx);
  if (v) e->request_restyle(v);
  if (!first || !last || !wrapper) throw om::type_error("wrong parameters");
  if (first->parent() != e.ptr() || last->parent() != e.ptr() || !first->is_connected() || !last->is_connected())
    throw om::type_error("nodes shall belong to the element");
  // The two ends may come in either order: indexes 4 and 2 wrap children 2 to 4, and the same node
  // given twice wraps that one child.
  int start = std::min(first->get_index(), last->get_index());
  int end = std::min(std::max(first->get_index(), last->get_index()), e->child_count() - 1);
  html::node_list range;
  for (int i = start; i <= end; ++i) range.push(e->get_child_nodes_slice()[size_t(i)]);
  // A wrapper inside the range, or one that holds this element, would move nodes nobody named.
  for (const html::node_handle& n : range)
    if (wrapper->is_inside(n.ptr(), true)) throw om::type_error("wrong parameters");
  if (e->is_inside(wrapper.ptr(), true)) throw om::type_error("wrong parameters");
  html::mutation_scope scope(v, e.ptr());
  if (wrapper->is_connected()) wrapper->remove_from_parent(false, v);
  // Taking out the wrapper may have shifted the range. With children w, a, b and a to b wrapped in
  // w, the start was 1 and is now 0.
  start = range[0]->get_index();
  // Removal runs backwards, but the list keeps document order, and that is the order the wrapper
  // receives.
  for (size_t i = range.length(); i-- > 0;) range[i]->remove_from_parent(false, v);
  wrapper->append_children(range.to_slice(), v);
  e->insert_child_at(start, html::node_handle(wrapper.ptr()), v);
  return JS_TRUE;
}

JSValue remove_child(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  tool::handle<html::node> n = unwrap_node(ctx, arg_at(argc, argv, 0));
  html::element_handle e(element_this(ctx, self));
  html::element_handle container = mutation_container_of(ctx, e.ptr());
  // A missing container gets the same error as a node that is no child, which is why
  // container_or_refuse is not used.
  if (!n || !container || n->parent() != container.ptr() || !n->is_connected())
    throw om::type_error("node is not a child of the element");
  n->remove_from_parent(false, mutation_view(ctx));
  xcontext(ctx).adopt_detached_element(n.ptr());
  return JS_UNDEFINED;
}

JSValue replace_child(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  tool::handle<html::node> old_child = unwrap_node(ctx, arg_at(argc, argv, 1));
  tool::handle<html::node> n = unwrap_node(ctx, arg_at(argc, argv, 0));
  html::element_handle e(element_this(ctx, self));
  html::element_handle container = mutation_container_of(ctx, e.ptr());
  // Unlike remove_child, a wrong or missing argument answers null here; of the checks in this
  // body, only the one for a cycle throws.
  if (!n || !old_child || !container || old_child->parent() != container.ptr() || !old_child->is_connected())
    return JS_NULL;
  if (n == old_child) return JS_DupValue(ctx, argv[0]);
  refuse_cycle(container.ptr(), n.ptr());
  container->replace_child(old_child.ptr(), false, n, mutation_view(ctx));
  xcontext(ctx).adopt_detached_element(old_child.ptr());
  // The script gets the replaced node back, whereas replace_with returns the new one.
  return JS_DupValue(ctx, argv[1]);
}

JSValue replace_children(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  html::node_list given;
  // Filled last to first, so the arguments a, b, c are held as c, b, a; the later loop also runs
  // backwards and restores a, b, c. Arguments that unwrap to no node are skipped.
  for (int i = argc; i-- > 0;)
    if (tool::handle<html::node> n = unwrap_node(ctx, argv[i])) given.push(n);
  html::element_handle e(element_this(ctx, self));
  html::element_handle container = container_or_refuse(ctx, e.ptr());
  for (const html::node_handle& n : given) refuse_cycle(container.ptr(), n.ptr());
  html::view* v = mutation_view(ctx);
  html::mutation_scope scope(v, container.ptr());
  html::node_list order;
  // The container's own children among them keep their place in it until it is arranged.
  for (size_t i = given.length(); i-- > 0;)
    if (!take_fragment_children(given[i], order)) order.push(given[i]);
  container->arrange_children(order.to_slice(), v);
  return JS_FALSE;
}

JSValue replace_with(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  tool::handle<html::node> n = unwrap_node(ctx, arg_at(argc, argv, 0));
  html::element_handle e(element_this(ctx, self));
  html::element_handle parent(script_parent(e.ptr()));
  // Tested before the argument, so an element without a parent throws even when no node is given.
  if (!parent) throw om::type_error("operation disabled");
  if (!n) return JS_NULL;
  if (n.ptr() == e.ptr()) return JS_DupValue(ctx, argv[0]);
  // Checked against the parent, not the element being replaced, so a node from inside that element
  // is accepted as its replacement.
  refuse_cycle(parent.ptr(), n.ptr());
  parent->replace_child(e.ptr(), false, n, mutation_view(ctx));
  xcontext(ctx).adopt_detached_element(e.ptr());
  return JS_DupValue(ctx, argv[0]);
}

}  // namespace element_member
}  // namespace qjs
