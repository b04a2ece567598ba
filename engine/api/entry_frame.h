// The frame every element and node entry of the function table shares: resolving handles
// (each resolved object held until the entry returns), finding the view, carrying the work to
// the view's thread and answering. Work posted for a caller on another thread owns copies of
// what it needs and hands its answer back through the call it runs in, so a caller that gave
// up leaves it nothing of its own to write into; such a caller answers 5.
#pragma once

#include <cstdint>
#include <utility>

#include "api/handle_registry.h"
#include "api/trovex_api.h"
#include "html/dom/element.h"
#include "html/view/view.h"
#include "tool/text/string.h"

namespace engine_api {

// The answers of the element and node entries.
enum result : int32_t {
  ok = TROVEX_OK,
  nothing = TROVEX_NOTHING,
  unknown_window = TROVEX_UNKNOWN_WINDOW,
  invalid_handle = TROVEX_INVALID_HANDLE,
  not_shown = TROVEX_NOT_SHOWN,
  invalid_argument = TROVEX_INVALID_ARGUMENT,
  failed = TROVEX_FAILED,
};

// The node a kind-1 handle names, held; null for anything else. Inline: every node and
// element entry starts here.
inline tool::handle<html::node> resolve_node(trovex_handle h) {
  if (!trovex::handle_has_kind(h, trovex::kind_node) || !trovex::handle_registry::has_instance()) return nullptr;
  // Only nodes are registered with kind 1, and the exact match of the handle proves the kind.
  tool::handle<tool::resource> held = trovex::handle_registry::instance().resolve(h);
  return tool::handle<html::node>::adopt(static_cast<html::node*>(held.detach()));
}
// The same for elements: a text or comment node's handle gives null.
tool::handle<html::element> resolve_element(trovex_handle h);
// The view a window handle names, held; null when it is no engine window.
tool::handle<html::view> resolve_window(trovex_window w);
// The view showing the node's document, held; null when none does.
tool::handle<html::view> view_of(const html::node* n);

// Whether the node is a document or sits in one's tree, and that document is not the one the
// place sits in: such a node is never moved into another document's tree.
bool of_another_document(const html::node* n, const html::node* place);

// The node's handle, made on the first request; 0 when the table has no room. Inline, as the
// entries that answer with a node ask for it on every call.
inline trovex_handle handle_of(html::node* n) {
  if (!n || !trovex::handle_registry::has_instance()) return 0;
  return trovex::handle_registry::instance().handle_of(n, *n, trovex::kind_node);
}
// The handle of a node just made, which the caller gets with the node's one reference as its
// host reference; 0 (and the node freed) when the table has no room.
trovex_handle hand_over_new(const tool::handle<html::node>& made);

// Runs work (answering an int32_t) on the view's thread.
template <class F>
int32_t on_view_thread(html::view* v, F&& work) {
  int32_t answer = failed;
  return v->run_on_ui_thread(std::forward<F>(work), answer) ? answer : failed;
}

// The same for work that also produces a value: work(Out&) answers the code and fills the
// value, which reaches *out only when the work ran for this caller. The caller clears *out
// before.
template <class Out, class F>
int32_t on_view_thread(html::view* v, Out* out, F&& work) {
  return v->run_on_ui_thread_into(int32_t(failed), [w = std::forward<F>(work)](Out* value) mutable { return w(*value); }, out);
}

// Runs work(view) on the view's thread, or work(nullptr) at once on the calling thread when no
// view is given.
template <class F>
int32_t on_view_thread_or_here(const tool::handle<html::view>& v, F&& work) {
  if (!v) return work(nullptr);
  return on_view_thread(v.ptr(), [v, w = std::forward<F>(work)]() mutable { return w(v.ptr()); });
}

// Where an entry tests its pointer arguments: before its handle, after it, or after the view.
enum class arguments_test { first, after_handle, after_view };

// An element and the view that shows it, both held.
struct element_in_view {
  tool::handle<html::element> e;
  tool::handle<html::view> v;
};

// The tests of an entry that works on one element on its view's thread: 4 when the arguments
// are missing (tested where `when` says), 2 for a handle that names no element, `no_view` when
// no view shows it; 0 with both found.
int32_t find_element_view(trovex_handle element, bool arguments_ok, arguments_test when, int32_t no_view,
                          element_in_view& found);

// The frame of such an entry: the tests, then work(element, view) on the view's thread.
template <class F>
int32_t element_view_entry(trovex_handle element, bool arguments_ok, arguments_test when, int32_t no_view, F&& work) {
  element_in_view at;
  if (int32_t refused = find_element_view(element, arguments_ok, when, no_view, at)) return refused;
  return on_view_thread(at.v.ptr(), [at, w = std::forward<F>(work)]() mutable { return w(at.e.ptr(), at.v.ptr()); });
}

// The same with a value for *out (cleared first, and missing counted with the arguments):
// work(element, view, value).
template <class Out, class F>
int32_t element_view_entry(trovex_handle element, Out* out, bool arguments_ok, arguments_test when, int32_t no_view,
                           F&& work) {
  if (out) *out = Out{};
  element_in_view at;
  if (int32_t refused = find_element_view(element, arguments_ok && out, when, no_view, at)) return refused;
  return on_view_thread(at.v.ptr(), out,
                        [at, w = std::forward<F>(work)](Out& value) mutable { return w(at.e.ptr(), at.v.ptr(), value); });
}

// The frame of a window entry whose work finds one element (null for none) and hands out its
// handle: 1 for a window that is no engine window, 4 for a missing out.
template <class Find>
int32_t window_element_entry(trovex_window window, trovex_handle* out, Find find) {
  tool::handle<html::view> v = resolve_window(window);
  if (!v) return unknown_window;
  if (!out) return invalid_argument;
  *out = 0;
  return on_view_thread(v.ptr(), out, [v, find](trovex_handle& found) {
    html::element* e = find(v.ptr());
    found = e ? handle_of(e) : 0;
    return int32_t(!e || found ? ok : failed);
  });
}

// Whether host callbacks may still be called: not once the waiting caller gave up.
inline bool caller_waits() { return html::ui_call::caller_waits(); }

// Wide text as the entries take it: up to its terminating 0, none for a null pointer.
tool::wchars wide_text(const char16_t* text);
// A narrow selector in the system code page, and UTF-16 text, as wide text.
tool::ustring selector_text(const char* text);
tool::ustring selector_text(const char16_t* text);

}  // namespace engine_api
