// Reading the tree by nodes on the calling thread: references, relations, kinds and texts.
// Every entry answers 4 for a zero handle or a missing pointer before anything else, then 2
// for a handle that names no live node.
#include "api/entry_frame.h"
#include "api/handle_registry.h"
#include "api/node_entries.h"

namespace engine_api {

namespace {

// Resolves node handles on the calling thread and hands back one fact about the node: a related
// node's handle, a count, a kind or its text. Entries that fill an out pointer mostly run through
// read_node, which checks, clears and resolves before a small lambda reads the node; related_node
// adds the step from a found node back to a handle. The reference entries and the text entry do
// their own checks, since they have no out value to clear.
enum node_kind_code : uint32_t { kind_element = 0, kind_text = 1, kind_comment = 2 };

// The common frame of the reading entries: *out cleared, then read(node, *out).
template <class Out, class Read>
int32_t read_node(trovex_handle node, Out* out, Read read) {
  // When this test fails *out stays untouched; past it, *out is zero on every failing path, a
  // stale handle included.
  if (!node || !out) return invalid_argument;
  *out = Out{};
  tool::handle<html::node> n = resolve_node(node);
  if (!n) return invalid_handle;
  return read(n.ptr(), *out);
}

// A node related to the given one: its handle, or -1 when there is none.
template <class Relation>
int32_t related_node(trovex_handle node, trovex_handle* out, Relation relation) {
  return read_node(node, out, [relation](html::node* n, trovex_handle& found) {
    html::node* r = relation(n);
    if (!r) return int32_t(nothing);
    // A relation that finds nothing answers nothing with a zero handle, while a node that exists
    // but gets no handle answers failed.
    found = handle_of(r);
    return int32_t(found ? ok : failed);
  });
}

int32_t host_reference(trovex_handle node, bool add) {
  if (!node) return invalid_argument;
  if (!resolve_node(node)) return invalid_handle;
  trovex::handle_registry& table = trovex::handle_registry::instance();
  // The registry's own answer counts too: a handle that resolved above but that the table refuses
  // still gives invalid_handle.
  return (add ? table.add_ref(node) : table.release(node)) ? ok : invalid_handle;
}

}  // namespace

int32_t node_add_ref(trovex_handle node) { return host_reference(node, true); }
int32_t node_release(trovex_handle node) { return host_reference(node, false); }

int32_t node_of_element(trovex_handle element, trovex_handle* out) {
  if (!element || !out) return invalid_argument;
  tool::handle<html::element> e = resolve_element(element);
  *out = e ? handle_of(e.ptr()) : 0;
  return ok;
}

int32_t element_of_node(trovex_handle node, trovex_handle* out) {
  // A text or comment node is no error here: it answers nothing.
  return related_node(node, out, [](html::node* n) { return n->is_element() ? n : nullptr; });
}

int32_t node_first_child(trovex_handle node, trovex_handle* out) {
  return related_node(node, out, [](html::node* n) { return n->get_first_child(); });
}

int32_t node_last_child(trovex_handle node, trovex_handle* out) {
  return related_node(node, out, [](html::node* n) { return n->get_last_child(); });
}

int32_t node_next_sibling(trovex_handle node, trovex_handle* out) {
  // A node that is not connected answers nothing without being asked for its sibling.
  return related_node(node, out, [](html::node* n) { return n->is_connected() ? n->get_next_sibling() : nullptr; });
}

int32_t node_previous_sibling(trovex_handle node, trovex_handle* out) {
  return related_node(node, out, [](html::node* n) { return n->is_connected() ? n->get_previous_sibling() : nullptr; });
}

int32_t node_parent_element(trovex_handle node, trovex_handle* out) {
  return related_node(node, out, [](html::node* n) -> html::node* { return n->is_connected() ? n->parent() : nullptr; });
}

int32_t node_child_at(trovex_handle node, uint32_t index, trovex_handle* out) {
  return read_node(node, out, [index](html::node* n, trovex_handle& child) {
    if (!n->is_element()) return int32_t(nothing);
    auto* e = static_cast<html::element*>(n);
    // With 3 children, index 2 gives the last one and index 3 answers invalid_argument. An empty
    // child slot answers ok with a zero handle.
    if (index >= uint32_t(e->child_count())) return int32_t(invalid_argument);
    html::node_handle c = e->child(int(index));
    if (!c) return int32_t(ok);
    child = handle_of(c.ptr());
    return int32_t(child ? ok : failed);
  });
}

int32_t node_child_count(trovex_handle node, uint32_t* out) {
  return read_node(node, out, [](html::node* n, uint32_t& count) {
    count = n->is_element() ? uint32_t(static_cast<html::element*>(n)->child_count()) : 0;
    return int32_t(ok);
  });
}

// A node of no listed kind answers nothing and leaves the cleared 0 in *out, which equals
// kind_element, so callers must check the answer before the kind.
int32_t node_kind(trovex_handle node, uint32_t* out) {
  return read_node(node, out, [](html::node* n, uint32_t& kind) {
    // A comment is a kind of text: it is asked first.
    if (n->is_comment())
      kind = kind_comment;
    else if (n->is_text())
      kind = kind_text;
    else if (n->is_element())
      kind = kind_element;
    else
      return int32_t(nothing);
    return int32_t(ok);
  });
}

int32_t node_text_to_callback(trovex_handle node, trovex_wide_receiver receiver, void* param) {
  if (!node || !receiver) return invalid_argument;
  tool::handle<html::node> n = resolve_node(node);
  if (!n) return invalid_handle;
  if (!n->is_comment() && !n->is_text()) return nothing;
  tool::wchars text = n->get_text_slice();
  // Empty text arrives as a null pointer with length 0, and the receiver is still called. n stays
  // in scope until the receiver returns.
  receiver(text.empty() ? nullptr : text.start, uint32_t(text.length), param);
  return ok;
}

}  // namespace engine_api
