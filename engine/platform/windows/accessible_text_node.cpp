// The MSAA object of a text node: static text named by the node's trimmed text, placed where
// its paragraph lays it out; it has no children and no actions.
#include "html/view/view.h"
#include "platform/windows/accessible_call.h"
#include "platform/windows/accessible.h"
#include "tool/text/string_convert.h"

namespace html {

namespace {

// With no children, the only valid target is the node itself; any other id or variant type is
// refused.
bool text_node_self(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// Leaves an empty variant, so a caller that clears its output afterwards finds it initialized; a
// null output is tolerated.
HRESULT text_node_nothing(VARIANT* out) {
  if (out) VariantInit(out);
  return S_FALSE;
}

}  // namespace

// Makes a new object on each call, so two calls return different pointers for the same element. A
// node without a parent gives null and S_FALSE.
HRESULT accessible_text_node::get_accParent(IDispatch** parent) {
  if (!parent) return E_POINTER;
  *parent = nullptr;
  element* up = node_->parent();
  if (!up) return S_FALSE;
  *parent = new accessible(up);
  return S_OK;
}

HRESULT accessible_text_node::get_accChildCount(LONG* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

// Any integer id, CHILDID_SELF included, gives null with S_FALSE; only another variant type is an
// invalid argument.
HRESULT accessible_text_node::get_accChild(VARIANT child, IDispatch** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  return child.vt == VT_I4 ? S_FALSE : E_INVALIDARG;
}

HRESULT accessible_text_node::get_accName(VARIANT child, BSTR* name) {
  view* v = node_->get_document_view();
  // The posted work calls this same method again; on the view's thread the test is false, so the
  // second pass goes on to the lock and the text. `child` is captured by value, as the caller may
  // have given up by then.
  if (off_view_thread(v)) return on_view_thread(v, this, [this, child](BSTR* out) { return get_accName(child, out); }, name);
  // A node outside any view has no lock to take, and its text is read on the calling thread.
  tool::auto_lock guard(v ? &v->lock : nullptr);
  // Text that trims to nothing still counts as present: the answer is S_OK with an empty string,
  // not S_FALSE.
  return accessible_text_answer(name, tool::ustring(tool::trim(node_->get_text_slice())), true);
}

HRESULT accessible_text_node::get_accRole(VARIANT, VARIANT* role) {
  if (!role) return E_POINTER;
  role->vt = VT_I4;
  role->lVal = ROLE_SYSTEM_STATICTEXT;
  return S_OK;
}

HRESULT accessible_text_node::get_accState(VARIANT child, VARIANT* state) {
  if (!state) return E_POINTER;
  VariantInit(state);
  if (!text_node_self(child)) return S_FALSE;
  state->vt = VT_I4;
  state->lVal = 0;
  return S_OK;
}

// The outputs are zeroed before the other tests, so each S_FALSE return leaves an empty box.
HRESULT accessible_text_node::accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) {
  if (!left || !top || !width || !height) return E_POINTER;
  *left = *top = *width = *height = 0;
  view* v = node_->get_document_view();
  element* up = node_->parent();
  if (!text_node_self(child) || !v || !up) return S_FALSE;
  if (off_view_thread(v)) return on_view_thread(v, this, [this, child](LONG* l, LONG* t, LONG* w, LONG* h) { return accLocation(l, t, w, h, child); }, left, top, width, height);
  tool::auto_lock guard(v->lock);
  // Visibility is asked of the parent element, then the box of the node itself.
  if (!up->is_visible_up_to(v)) return S_FALSE;
  gool::rect box = node_->get_client_rect(v);
  // Moves the box from view to screen coordinates: left 10, right 110 with an origin at x 300
  // gives left 310 and width 100.
  gool::point origin = v->get_client_origin();
  *left = box.left + origin.x, *top = box.top + origin.y;
  *width = box.right - box.left, *height = box.bottom - box.top;
  return S_OK;
}

// The point is not tested: with no children to choose from, the answer is the node itself.
HRESULT accessible_text_node::accHitTest(LONG, LONG, VARIANT* child) {
  if (!child) return E_POINTER;
  child->vt = VT_I4;
  child->lVal = CHILDID_SELF;
  return S_OK;
}

// This and the similar one-line getters below pass `present` as false, which sets the string to
// null and returns S_FALSE, or E_POINTER without an output.
HRESULT accessible_text_node::get_accValue(VARIANT, BSTR* value) { return accessible_text_answer(value, {}, false); }
HRESULT accessible_text_node::get_accDescription(VARIANT, BSTR* text) { return accessible_text_answer(text, {}, false); }
HRESULT accessible_text_node::get_accHelp(VARIANT, BSTR* help) { return accessible_text_answer(help, {}, false); }
HRESULT accessible_text_node::get_accHelpTopic(BSTR* file, VARIANT, LONG*) { return accessible_text_answer(file, {}, false); }
HRESULT accessible_text_node::get_accKeyboardShortcut(VARIANT, BSTR* text) { return accessible_text_answer(text, {}, false); }
HRESULT accessible_text_node::get_accFocus(VARIANT* child) { return text_node_nothing(child); }
HRESULT accessible_text_node::get_accSelection(VARIANT* children) { return text_node_nothing(children); }
HRESULT accessible_text_node::get_accDefaultAction(VARIANT, BSTR* action) { return accessible_text_answer(action, {}, false); }
HRESULT accessible_text_node::accSelect(LONG, VARIANT) { return S_FALSE; }
HRESULT accessible_text_node::accNavigate(LONG, VARIANT, VARIANT* end) { return text_node_nothing(end); }
// Unlike the S_FALSE of the empty getters, this code tells the client that the action, and below
// the setters, are not supported.
HRESULT accessible_text_node::accDoDefaultAction(VARIANT) { return DISP_E_MEMBERNOTFOUND; }
HRESULT accessible_text_node::put_accName(VARIANT, BSTR) { return DISP_E_MEMBERNOTFOUND; }
HRESULT accessible_text_node::put_accValue(VARIANT, BSTR) { return DISP_E_MEMBERNOTFOUND; }

}  // namespace html
