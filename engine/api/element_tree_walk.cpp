// Reading the element tree through the function table: the window's root, focus and hit
// elements, parents, children, tags, unique ids and selector queries.
#include "api/element_tree_entries.h"

#include "api/entry_frame.h"
#include "api/handle_registry.h"
#include "html/dom/document.h"
#include "html/dom/selector_query.h"
#include "html/markup/tags.h"

namespace engine_api {

namespace {

// A caller entry that reads one element of the element's own data into *out (4 before 2).
template <class Out, class Read>
int32_t read_element(trovex_handle element, Out* out, Read read) {
  if (!out) return invalid_argument;
  tool::handle<html::element> e = resolve_element(element);
  if (!e) return invalid_handle;
  return read(e.ptr(), *out);
}

// Hands out the handle of a related element (0 for none).
int32_t put_handle(html::element* related, trovex_handle& out) {
  out = 0;
  if (!related) return ok;
  out = handle_of(related);
  return out ? ok : failed;
}

}  // namespace

int32_t element_add_ref(trovex_handle element) {
  if (!resolve_element(element)) return invalid_handle;
  return trovex::handle_registry::instance().add_ref(element) ? ok : invalid_handle;
}

int32_t element_release(trovex_handle element) {
  if (!resolve_element(element)) return invalid_handle;
  return trovex::handle_registry::instance().release(element) ? ok : invalid_handle;
}

int32_t window_root_element(trovex_window window, trovex_handle* out) {
  return window_element_entry(window, out, [](html::view* v) -> html::element* { return v->get_document(); });
}

int32_t window_focus_element(trovex_window window, trovex_handle* out) {
  return window_element_entry(window, out, [](html::view* v) { return v->focus_element.ptr(); });
}

int32_t element_at_point(trovex_window window, trovex_point at, trovex_handle* out) {
  return window_element_entry(window, out, [at](html::view* v) { return v->find_element_at({at.x, at.y}, 1); });
}

int32_t window_element_by_unique_id(trovex_window window, uint32_t id, trovex_handle* out) {
  if (!out) return invalid_argument;
  tool::handle<html::view> v = resolve_window(window);
  if (!v) return unknown_window;
  *out = 0;
  return on_view_thread(v.ptr(), out, [v, id](trovex_handle& found) {
    html::document* d = v->get_document();
    html::element* e = d ? d->find_element_by_uid(int32_t(id)) : nullptr;
    if (!e) return int32_t(failed);
    return put_handle(e, found);
  });
}

int32_t element_child_count(trovex_handle element, uint32_t* out) {
  return read_element(element, out, [](html::element* e, uint32_t& count) {
    count = uint32_t(e->element_child_count());
    return int32_t(ok);
  });
}

int32_t element_child_at(trovex_handle element, uint32_t index, trovex_handle* out) {
  return read_element(element, out, [index](html::element* e, trovex_handle& child) {
    // Only an index past the last element child finds none (one past INT32_MAX reads as
    // negative), so the children are not counted first.
    html::element* c = e->nth_element_child(int(index));
    if (!c) return int32_t(invalid_argument);
    return put_handle(c, child);
  });
}

int32_t element_parent(trovex_handle element, trovex_handle* out) {
  return read_element(element, out, [](html::element* e, trovex_handle& parent) { return put_handle(e->is_connected() ? e->parent() : nullptr, parent); });
}

int32_t element_sibling_index(trovex_handle element, uint32_t* out) {
  return read_element(element, out, [](html::element* e, uint32_t& index) {
    index = uint32_t(e->element_index());
    return int32_t(ok);
  });
}

int32_t element_tag_pointer(trovex_handle element, const char** out) {
  return read_element(element, out, [](html::element* e, const char*& name) {
    // The registry's row keeps the text's block for the life of the process.
    int32_t id = int32_t(e->tag_id());
    name = html::tag_name_of(id).c_str();
    return int32_t(ok);
  });
}

int32_t element_tag_to_callback(trovex_handle element, trovex_narrow_receiver receiver, void* param) {
  if (!receiver) return invalid_argument;
  tool::handle<html::element> e = resolve_element(element);
  if (!e) return invalid_handle;
  int32_t id = int32_t(e->tag_id());
  tool::string name = html::tag_name_of(id);
  receiver(name.c_str(), uint32_t(name.length()), param);
  return ok;
}

int32_t element_unique_id(trovex_handle element, uint32_t* out) {
  return read_element(element, out, [](html::element* e, uint32_t& id) {
    id = uint32_t(e->uid());
    return int32_t(ok);
  });
}

template <class C>
int32_t element_query_all(trovex_handle element, const C* selector, trovex_element_callback callback, void* param) {
  return element_view_entry(element, callback != nullptr, arguments_test::first, not_shown,
                            [text = selector_text(selector), callback, param](html::element* e, html::view* v) {
    // A match the full handle table has no handle for ends the walk as a failure, never as
    // success with the matches left out.
    int32_t answer = ok;
    html::select_each(v, e, text, [&](html::element* match) {
      if (!caller_waits()) return true;
      trovex_handle h = handle_of(match);
      if (!h) answer = failed;
      return !h || callback(h, param) != 0;
    });
    return answer;
  });
}

template <class C>
int32_t element_closest(trovex_handle element, const C* selector, int32_t depth, trovex_handle* out) {
  return element_view_entry(element, out, selector != nullptr, arguments_test::after_handle, not_shown,
                            [text = selector_text(selector), depth](html::element* e, html::view*, trovex_handle& found) {
    return put_handle(html::closest_matching(e->get_owner_document(), e, text, depth), found);
  });
}

template int32_t element_query_all<char>(trovex_handle, const char*, trovex_element_callback, void*);
template int32_t element_query_all<char16_t>(trovex_handle, const char16_t*, trovex_element_callback, void*);
template int32_t element_closest<char>(trovex_handle, const char*, int32_t, trovex_handle*);
template int32_t element_closest<char16_t>(trovex_handle, const char16_t*, int32_t, trovex_handle*);

}  // namespace engine_api
