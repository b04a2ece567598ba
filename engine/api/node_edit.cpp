// Changing the tree by nodes: a text's characters, inserting a detached node beside or into
// another, taking a node out, and new text and comment nodes handed to the host with their one
// reference. A change runs on the thread of the view that shows the document, or at once on the
// calling thread when none does.
#include "api/entry_frame.h"
#include "api/node_entries.h"
#include "html/dom/edit_count.h"
#include "html/dom/text.h"

namespace engine_api {

namespace {

enum insert_position : uint32_t { before_node = 0, after_node = 1, last_child = 2, first_child = 3 };

html::element* attached_parent_of(const html::node* n) { return n->is_connected() ? n->parent() : nullptr; }

// Where the node goes: the parent element and the position in it; null when the position
// needs what the reference does not have (answer in `refused`).
html::element* insertion_point(html::node* reference, uint32_t where, int& at, int32_t& refused) {
  if (where == before_node || where == after_node) {
    html::element* p = attached_parent_of(reference);
    refused = not_shown;
    if (!p) return nullptr;
    p->renumber_children();
    at = reference->get_index() + (where == after_node ? 1 : 0);
    return p;
  }
  refused = invalid_argument;
  if (!reference->is_element()) return nullptr;
  auto* e = static_cast<html::element*>(reference);
  at = where == first_child ? 0 : e->child_count();
  return e;
}

int32_t new_character_node(const trovex_wchar* text, uint32_t count, trovex_handle* out, bool comment) {
  if (!text || !count || !out) return invalid_argument;
  *out = 0;
  tool::wchars chars(text, count);
  tool::handle<html::node> made(comment ? new html::comment(chars) : new html::text(chars));
  *out = hand_over_new(made);
  return *out ? ok : failed;
}

}  // namespace

int32_t node_replace_text(trovex_handle node, const trovex_wchar* text, uint32_t count) {
  if (!node || (!text && count)) return invalid_argument;
  tool::handle<html::node> n = resolve_node(node);
  if (!n) return invalid_handle;
  return on_view_thread_or_here(view_of(n->parent()), [n, chars = tool::ustring(tool::wchars(text, count))](html::view* v) {
    if (!n->is_text() && !n->is_comment()) return int32_t(nothing);
    static_cast<html::text*>(n.ptr())->chars.assign(chars.to_slice());
    html::note_content_changed();
    html::element* p = n->parent();
    if (!p || !v) return int32_t(ok);
    if (p->is_connected() && p->get_document_view() == v) {
      v->queue_update(p, 5);
    } else {
      p->drop_layout(nullptr);
      p->refresh(nullptr, 0);
    }
    return int32_t(ok);
  });
}

int32_t node_insert_relative(trovex_handle reference, uint32_t where, trovex_handle node) {
  if (!reference || !node) return invalid_argument;
  tool::handle<html::node> ref = resolve_node(reference);
  tool::handle<html::node> n = resolve_node(node);
  if (!ref || !n || attached_parent_of(n.ptr())) return invalid_handle;
  if (where > first_child) return ok;
  return on_view_thread_or_here(view_of(ref->parent()), [ref, n, where](html::view* v) {
    int at = 0;
    int32_t refused = ok;
    html::element* p = insertion_point(ref.ptr(), where, at, refused);
    if (!p) return refused;
    if (of_another_document(n.ptr(), p)) return int32_t(invalid_handle);
    // The tree refuses a node put inside itself; the host learns of it.
    if (p == n.ptr() || p->is_inside(n.ptr(), false)) return int32_t(invalid_argument);
    p->insert_child_at(at, n, v);
    return int32_t(ok);
  });
}

int32_t node_take_out(trovex_handle node, int32_t finalize) {
  if (!node) return invalid_argument;
  tool::handle<html::node> n = resolve_node(node);
  if (!n) return invalid_handle;
  return on_view_thread_or_here(view_of(n.ptr()), [n, finalize](html::view*) {
    n->remove_from_parent(finalize != 0, nullptr);
    return int32_t(ok);
  });
}

int32_t new_text_node(const trovex_wchar* text, uint32_t count, trovex_handle* out) {
  return new_character_node(text, count, out, false);
}

int32_t new_comment_node(const trovex_wchar* text, uint32_t count, trovex_handle* out) {
  return new_character_node(text, count, out, true);
}

int32_t window_post_host_notification(trovex_window window, uintptr_t word1, uintptr_t word2) {
  tool::handle<html::view> v = resolve_window(window);
  if (!v || !v->host_delegate) return ok;
  v->call(
      [v, word1, word2] {
        if (html::view_callback* host = v->host_delegate.ptr()) host->posted_notification(v.ptr(), word1, word2);
      },
      false);
  return ok;
}

}  // namespace engine_api
