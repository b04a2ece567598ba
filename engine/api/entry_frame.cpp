// Handle and window resolution and the text conversions the entries share.
#include "api/entry_frame.h"

#include "api/handle_registry.h"
#include "html/dom/document.h"
#include "tool/text/string_convert.h"

namespace engine_api {

tool::handle<html::element> resolve_element(trovex_handle h) {
  tool::handle<html::node> n = resolve_node(h);
  // A node that is no element is let go here, as n drops its reference on return.
  if (!n || !n->is_element()) return nullptr;
  // Detach and adopt move the one reference from the node handle to the element handle, so the
  // count stays right. The cast relies on the is_element test above.
  return tool::handle<html::element>::adopt(static_cast<html::element*>(n.detach()));
}

tool::handle<html::view> resolve_window(trovex_window w) { return w ? html::view::from_hwnd(w) : nullptr; }

tool::handle<html::view> view_of(const html::node* n) { return n ? n->get_document_view() : nullptr; }

namespace {

// A document stands for itself here; other nodes are asked for their owner, which may be null.
const html::node* document_of(const html::node* n) {
  return n->is_document() ? n : static_cast<const html::node*>(n->get_owner_document());
}

}  // namespace

bool of_another_document(const html::node* n, const html::node* place) {
  const html::node* home = document_of(n);
  // A node without a document belongs to no other one and answers false. Neither argument may be
  // null.
  return home && home != document_of(place);
}

trovex_handle hand_over_new(const tool::handle<html::node>& made) {
  trovex_handle h = handle_of(made.ptr());
  // The host reference takes the place of the reference the maker holds.
  if (!h || !trovex::handle_registry::instance().add_ref(h)) return 0;
  return h;
}

int32_t find_element_view(trovex_handle element, bool arguments_ok, arguments_test when, int32_t no_view,
                          element_in_view& found) {
  // The place of this test decides the answer when several things are wrong: with a bad handle and
  // missing arguments, `first` answers invalid_argument but `after_handle` answers invalid_handle.
  if (when == arguments_test::first && !arguments_ok) return invalid_argument;
  found.e = resolve_element(element);
  if (!found.e) return invalid_handle;
  if (when == arguments_test::after_handle && !arguments_ok) return invalid_argument;
  found.v = view_of(found.e.ptr());
  // found.e is already set here, so a caller may read both members only after ok.
  if (!found.v) return no_view;
  if (when == arguments_test::after_view && !arguments_ok) return invalid_argument;
  return ok;
}

tool::wchars wide_text(const char16_t* text) { return text ? tool::wchars(text) : tool::wchars(); }

tool::ustring selector_text(const char* text) {
  tool::ustring wide;
  if (text) tool::ansi_to_wide(wide, text);
  return wide;
}

tool::ustring selector_text(const char16_t* text) { return tool::ustring(wide_text(text)); }

}  // namespace engine_api
