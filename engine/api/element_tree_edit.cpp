// Changing the element tree through the function table: new and copied elements (each handed
// to the host with its one reference as the host's, so that releasing the handle frees a
// detached element), insertion, taking out, destroying and swapping.
#include <new>

#include "api/element_tree_entries.h"
#include "api/entry_frame.h"
#include "html/dom/text.h"
#include "html/markup/tags.h"

namespace engine_api {

namespace {

int32_t hand_over_made(const tool::handle<html::node>& made, trovex_handle* out) {
  *out = hand_over_new(made);
  return *out ? ok : failed;
}

// The removal of an element from its parent: on the thread of the view that shows the element
// (`own_view`) or its parent; without that view at once on the caller's thread, unlinked with
// the finalize flag `unviewed_finalize`. An element without a parent is left alone.
template <class Finish>
int32_t remove_element(trovex_handle element, bool own_view, bool unviewed_finalize, Finish finish) {
  tool::handle<html::element> e = resolve_element(element);
  if (!e) return invalid_handle;
  if (!e->is_connected()) return ok;
  tool::handle<html::view> v = view_of(own_view ? e.ptr() : e->parent());
  if (!v) {
    e->remove_from_parent(unviewed_finalize, nullptr);
    return ok;
  }
  return on_view_thread(v.ptr(), [e, v, finish] {
    if (e->is_connected()) finish(e.ptr(), v.ptr());
    return int32_t(ok);
  });
}

}  // namespace

int32_t new_element(const char* tag, const trovex_wchar* text, trovex_handle* out) {
  if (!tag || !out) return invalid_argument;
  *out = 0;
  int32_t id = html::intern_tag_name(tool::chars(tag), true);
  tool::handle<html::element> made(new (std::nothrow) html::element(uint32_t(id < 0 ? 0 : id)));
  if (!made) return failed;
  tool::wchars content = wide_text(text);
  if (!content.empty()) made->append_child(html::node_handle(new html::text(content)), nullptr);
  return hand_over_made(made, out);
}

int32_t element_copy(trovex_handle element, trovex_handle* out) {
  tool::handle<html::element> e = resolve_element(element);
  if (!e) return invalid_handle;
  if (!out) return invalid_argument;
  *out = 0;
  html::node_handle copy = e->clone_node();
  if (!copy) return failed;
  copy->clear_parent();
  return hand_over_made(copy, out);
}

int32_t element_insert_into(trovex_handle element, trovex_handle parent, int32_t index) {
  tool::handle<html::element> e = resolve_element(element);
  tool::handle<html::element> p = resolve_element(parent);
  if (!e || !p) return invalid_handle;
  tool::handle<html::view> v = view_of(p.ptr());
  if (!v) return invalid_handle;
  if (index < 0) return invalid_argument;
  return on_view_thread(v.ptr(), [e, p, v, index] {
    // An element moves within its document, or comes from none.
    if (of_another_document(e.ptr(), p.ptr())) return int32_t(invalid_handle);
    // The tree refuses a parent inside the element itself; the host learns of it.
    if (p.ptr() == e.ptr() || p->is_inside(e.ptr(), false)) return int32_t(invalid_argument);
    html::element* before = index < p->element_child_count() ? p->nth_element_child(index) : nullptr;
    if (before)
      p->insert_child_at(before->get_index(), e, v.ptr());
    else
      p->append_child(e, v.ptr());
    return int32_t(ok);
  });
}

int32_t element_take_out(trovex_handle element) {
  return remove_element(element, false, false, [](html::element* e, html::view* v) {
    tool::handle<html::element> parent(e->parent());
    e->remove_from_parent(true, nullptr);
    if (parent) v->request_update(parent.ptr(), 5);
  });
}

int32_t element_destroy(trovex_handle element) {
  return remove_element(element, true, true, [](html::element* e, html::view* v) {
    if (html::element* parent = e->parent()) v->request_update(parent, 5);
    e->remove_from_parent(true, v);
  });
}

int32_t element_exchange_places(trovex_handle a, trovex_handle b) {
  tool::handle<html::element> first = resolve_element(a);
  tool::handle<html::element> second = resolve_element(b);
  if (!first || !second) return invalid_handle;
  if (first.ptr() == second.ptr()) return invalid_argument;
  tool::handle<html::view> v = view_of(first.ptr());
  if (!v) return not_shown;
  return on_view_thread(v.ptr(), [first, second, v] {
    // A swap the tree refuses leaves both where they are.
    first->swap_with(second.ptr(), v.ptr());
    return int32_t(ok);
  });
}

}  // namespace engine_api
