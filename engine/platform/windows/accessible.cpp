// The MSAA object of an element. A child identifier names the element itself (0), one of its
// accessible children (1 to n, which may be a text node), or an element inside it by unique id
// (below -1000); anything else is E_INVALIDARG.
#include "platform/windows/accessible.h"

#include <cstdlib>

#include "html/markup/attribute_names.h"
#include "html/view/view.h"
#include "platform/windows/accessible_call.h"
#include "platform/windows/accessible_roles.h"

namespace html {

namespace {

// Answers MSAA queries about one element: its place in the tree, name, value, role, state,
// position and default action. The usual path is to check and clear the output, hand the call over
// if it arrived off the view's thread, take the view's lock, resolve the child identifier to an
// element or text node, and then ask the element. S_FALSE means that there is nothing to answer.
// Parents, children, focus, neighbours and hits come back as objects created for that call, so one
// element may be represented by several objects.
constexpr LONG accessible_first_uid = -1000;
// The mask is the same eight characters for any password, so its length does not show either.
constexpr char16_t accessible_password_value[] = u"********";

// Control types read as one unit: edits, buttons, check boxes, radios, password, canvas and
// media.
bool accessible_atomic(int kind) {
  // get_accChildCount reports zero children for these kinds, so a client counting children does
  // not descend into their inner parts.
  return kind == 2 || kind == 3 || kind == 5 || kind == 6 || kind == 7 || kind == 11 || kind == 13 || kind == 39;
}

// What a child identifier names.
struct accessible_target {
  // When the status is a success, one of e and text is set, and which one tells an element from a
  // text node.
  HRESULT status = S_OK;
  element_handle e;
  node_handle text;
  // A view and its lock for the call.
  view* v = nullptr;
};

// Callers take the view's lock first, because this walks the element tree. With three children,
// identifier 3 gives children[2] and 4 is E_INVALIDARG; -1001 is looked up as a unique id, while
// -1000 and -5 are refused.
accessible_target accessible_resolve(element* self, const VARIANT& id) {
  accessible_target t;
  t.v = self->get_document_view();
  // The comma expression stores the error in t and then returns t, so the view is already filled
  // in even on failure.
  if (id.vt != VT_I4) return t.status = E_INVALIDARG, t;
  LONG n = id.lVal;
  if (n == CHILDID_SELF) {
    t.e = self;
  } else if (n > 0) {
    node_list children;
    self->get_accessible_children(t.v, children);
    if (size_t(n) > children.length()) return t.status = E_INVALIDARG, t;
    // Identifiers count from 1 because 0 is CHILDID_SELF, hence the shift by one.
    node* c = children[size_t(n - 1)].ptr();
    if (c->is_element()) t.e = static_cast<element*>(c);
    else t.text = c;
  } else if (n < accessible_first_uid) {
    node* found = self->find_by_uid(n);
    // The unique id may belong to a node that is not an element; that is refused, so the cast
    // below holds.
    if (!found || !found->is_element()) return t.status = E_INVALIDARG, t;
    t.e = static_cast<element*>(found);
  } else {
    t.status = E_INVALIDARG;
  }
  return t;
}

// The status of an element query on the target: S_FALSE for a text node.
HRESULT accessible_element_status(const accessible_target& t) { return FAILED(t.status) ? t.status : t.e ? S_OK : S_FALSE; }

HRESULT accessible_number(VARIANT* out, LONG value) {
  if (!out) return E_POINTER;
  out->vt = VT_I4;
  out->lVal = value;
  return S_OK;
}

// Stores the pointer without adding a reference and does not test out for null; callers have
// checked it before they create the object.
HRESULT accessible_object(VARIANT* out, IDispatch* object) {
  out->vt = VT_DISPATCH;
  out->pdispVal = object;
  return S_OK;
}

// "^K" Ctrl+K, "_K" Shift+K, "!K" K, anything else Alt+ before the whole key.
tool::ustring accessible_shortcut(const tool::ustring& key) {
  tool::wchars k = key.to_slice();
  tool::wchars prefix = k.length > 0 && k[0] == u'^' ? tool::wchars(u"Ctrl+")
                        : k.length > 0 && k[0] == u'_' ? tool::wchars(u"Shift+")
                        : k.length > 0 && k[0] == u'!' ? tool::wchars()
                                                         : tool::wchars(u"Alt+");
  // The marker is cut off only when there is one: "^K" becomes "Ctrl+K", and plain "K" keeps its
  // whole text as "Alt+K". The length test comes first because an empty key has no first
  // character.
  bool marked = k.length > 0 && (k[0] == u'^' || k[0] == u'_' || k[0] == u'!');
  tool::ustring out(prefix);
  out.append(marked ? k.sub(1) : k);
  return out;
}

}  // namespace

HRESULT accessible_base::QueryInterface(REFIID id, void** out) {
  // IAccessible derives from IDispatch and that from IUnknown, so one pointer serves all three
  // identifiers; for any other, null is passed on.
  bool ours = IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDispatch) || IsEqualIID(id, IID_IAccessible);
  return hand_out(ours ? static_cast<IAccessible*>(this) : nullptr, out);
}

// No type information is offered, and the three methods after this agree with that by refusing
// lookup by name and Invoke. Clients have to call through the IAccessible interface itself.
HRESULT accessible_base::GetTypeInfoCount(UINT* count) {
  if (count) *count = 0;
  return S_OK;
}
HRESULT accessible_base::GetTypeInfo(UINT, LCID, ITypeInfo**) { return TYPE_E_ELEMENTNOTFOUND; }
HRESULT accessible_base::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID* ids) {
  // -1 is DISPID_UNKNOWN, the identifier COM uses for a name that was not found.
  if (ids) *ids = -1;
  return DISP_E_UNKNOWNNAME;
}
HRESULT accessible_base::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
  return DISP_E_MEMBERNOTFOUND;
}

// Looks upwards in three steps: the owner element for a popup root, then the parent in the tree,
// then, for a document in a live window, an object of the system.
HRESULT accessible::get_accParent(IDispatch** parent) {
  if (!parent) return E_POINTER;
  *parent = nullptr;
  element* e = element_.ptr();
  view* v = e->get_document_view();
  // The lambda calls this same method again for the view's thread, and the other queries repeat
  // the pattern. The test stands before the lock, so the calling thread does not hold the lock
  // taken below while it hands the call over.
  if (off_view_thread(v)) return on_view_thread(v, this, [this](IDispatch** out) { return get_accParent(out); }, parent);
  // An element outside any view has no lock to take, so null is passed instead.
  tool::auto_lock guard(v ? &v->lock : nullptr);
  // A popup is reported under the element that opened it rather than under its place in the tree;
  // without an owner it falls back to its parent.
  element* up = e->is_popup_root() ? e->get_owner_element() : nullptr;
  if (!up) up = e->parent();
  if (up) {
    *parent = new accessible(up);
    return S_OK;
  }
  // Only a document may go on to the desktop. An element without a parent that is not a document,
  // or a view whose window is gone, has no parent to report.
  if (!e->is_document() || !v || !IsWindow(v->get_hwnd())) return S_FALSE;
  // The chain of parents ends at the client object of the desktop window.
  return AccessibleObjectFromWindow(GetDesktopWindow(), DWORD(OBJID_CLIENT), IID_IAccessible, reinterpret_cast<void**>(parent));
}

HRESULT accessible::get_accChildCount(LONG* count) {
  if (!count) return E_POINTER;
  *count = 0;
  element* e = element_.ptr();
  view* v = e->get_document_view();
  // Without a view the count stays 0, and returning here lets the lines below use v without a null
  // test.
  if (!v) return S_FALSE;
  if (off_view_thread(v)) return on_view_thread(v, this, [this](LONG* out) { return get_accChildCount(out); }, count);
  tool::auto_lock guard(v->lock);
  // The count has already been set to 0, so S_OK here says that the control has no children.
  if (accessible_atomic(e->get_control_kind_styled(v))) return S_OK;
  node_list children;
  e->get_accessible_children(v, children);
  *count = LONG(children.length());
  return S_OK;
}

// Turns a child identifier into an object of its own. This is where a text node can be reached, as
// the queries for name, role and the like answer S_FALSE for one.
HRESULT accessible::get_accChild(VARIANT child, IDispatch** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  view* v = element_->get_document_view();
  if (off_view_thread(v)) return on_view_thread(v, this, [this, child](IDispatch** found) { return get_accChild(child, found); }, out);
  tool::auto_lock guard(v ? &v->lock : nullptr);
  accessible_target t = accessible_resolve(element_.ptr(), child);
  if (FAILED(t.status)) return t.status;
  if (t.e) {
    // An element that hosts a native window is represented by that window's own object, so a
    // client goes on into the window's tree instead of stopping at the element.
    if (HWND hosted = mswin::hosted_child_window(v, t.e.ptr())) {
      AccessibleObjectFromWindow(hosted, DWORD(OBJID_WINDOW), IID_IAccessible, reinterpret_cast<void**>(out));
      return S_OK;
    }
    *out = new accessible(t.e.ptr());
    return S_OK;
  }
  if (t.text) {
    *out = new accessible_text_node(t.text.ptr());
    return S_OK;
  }
  return S_FALSE;
}

HRESULT accessible::get_accName(VARIANT child, BSTR* name) {
  if (!name) return E_POINTER;
  *name = nullptr;
  view* v = element_->get_document_view();
  if (off_view_thread(v)) return on_view_thread(v, this, [this, child](BSTR* out) { return get_accName(child, out); }, name);
  tool::auto_lock guard(v ? &v->lock : nullptr);
  accessible_target t = accessible_resolve(element_.ptr(), child);
  if (accessible_element_status(t) != S_OK) return accessible_element_status(t);
  tool::ustring text;
  // The last argument fills text while the arguments are evaluated, and C++ does not fix their
  // order, so this line depends on text being taken by reference. The value and description
  // queries use the same form.
  return accessible_text_answer(name, text, accessible_name_or_title(v, t.e.ptr(), text));
}

HRESULT accessible::get_accValue(VARIANT child, BSTR* value) {
  if (!value) return E_POINTER;
  *value = nullptr;
  view* v = element_->get_document_view();
  if (off_view_thread(v)) return on_view_thread(v, this, [this, child](BSTR* out) { return get_accValue(child, out); }, value);
  tool::auto_lock guard(v ? &v->lock : nullptr);
  accessible_target t = accessible_resolve(element_.ptr(), child);
  if (accessible_element_status(t) != S_OK) return accessible_element_status(t);
  int kind = t.e->get_control_kind_styled(v);
  // Kinds 0 and 5 have no value to read, so value stays null.
  if (kind == 0 || kind == 5) return S_FALSE;
  // A password field reads as its mask, never as the text it holds.
  if (kind == 13) return accessible_text_answer(value, tool::ustring(accessible_password_value), true);
  tool::ustring text;
  return accessible_text_answer(value, text, t.e->get_accessible_value(v, text));
}

HRESULT accessible::get_accDescription(VARIANT child, BSTR* description) {
  if (!description) return E_POINTER;
  *description = nullptr;
  view* v = element_->get_document_view();
  if (off_view_thread(v)) return on_view_thread(v, this, [this, child](BSTR* out) { return get_accDescription(child, out); }, description);
  tool::auto_lock guard(v ? &v->lock : nullptr);
  accessible_target t = accessible_resolve(element_.ptr(), child);
  if (accessible_element_status(t) != S_OK) return accessible_element_status(t);
  tool::ustring text;
  return accessible_text_answer(description, text, accessible_description_or_alt(v, t.e.ptr(), text));
}

HRESULT accessible::get_accRole(VARIANT child, VARIANT* role) {
  if (!role) return E_POINTER;
  // Leaves the variant as VT_EMPTY, so a client that gets S_FALSE or an error can still clear it.
  VariantInit(role);
  view* v = element_->get_document_view();
  if (off_view_thread(v)) return on_view_thread(v, this, [this, child](VARIANT* out) { return get_accRole(child, out); }, role);
  tool::auto_lock guard(v ? &v->lock : nullptr);
  accessible_target t = accessible_resolve(element_.ptr(), child);
  if (accessible_element_status(t) != S_OK) return accessible_element_status(t);
  return accessible_number(role, mswin::accessible_role(v, t.e.ptr(), mswin::accessible_tables::msaa));
}

HRESULT accessible::get_accState(VARIANT child, VARIANT* state) {
  if (!state) return E_POINTER;
  VariantInit(state);
  view* v = element_->get_document_view();
  if (off_view_thread(v)) return on_view_thread(v, this, [this, child](VARIANT* out) { return get_accState(child, out); }, state);
  tool::auto_lock guard(v ? &v->lock : nullptr);
  accessible_target t = accessible_resolve(element_.ptr(), child);
  if (accessible_element_status(t) != S_OK) return accessible_element_status(t);
  return accessible_number(state, mswin::accessible_state(v, t.e.ptr(), mswin::accessible_tables::msaa));
}

// The false flag marks the answer as having no text; help is not provided for any child, so the
// identifier is not even resolved.
HRESULT accessible::get_accHelp(VARIANT, BSTR* help) { return accessible_text_answer(help, {}, false); }

HRESULT accessible::get_accHelpTopic(BSTR* file, VARIANT, LONG*) { return accessible_text_answer(file, {}, false); }

HRESULT accessible::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
  if (!shortcut) return E_POINTER;
  *shortcut = nullptr;
  view* v = element_->get_document_view();
  if (off_view_thread(v)) return on_view_thread(v, this, [this, child](BSTR* out) { return get_accKeyboardShortcut(child, out); }, shortcut);
  tool::auto_lock guard(v ? &v->lock : nullptr);
  accessible_target t = accessible_resolve(element_.ptr(), child);
  if (accessible_element_status(t) != S_OK) return accessible_element_status(t);
  tool::ustring key;
  // An element without the attribute gives S_FALSE and a null string.
  if (!t.e->attributes.try_get(attribute_id_of_cstr("accesskey"), key)) return S_FALSE;
  return accessible_text_answer(shortcut, accessible_shortcut(key), true);
}

// Starts from the view's focused element rather than from this one, and answers only if that focus
// lies within this element, counting chains through popup owners.
HRESULT accessible::get_accFocus(VARIANT* child) {
  if (!child) return E_POINTER;
  VariantInit(child);
  element* e = element_.ptr();
  view* v = e->get_document_view();
  if (!v) return S_FALSE;
  if (off_view_thread(v)) return on_view_thread(v, this, [this](VARIANT* out) { return get_accFocus(out); }, child);
  tool::auto_lock guard(v->lock);
  element* focus = v->focus_element.ptr();
  if (!focus || !focus->is_inside_owner_chain(v, e, true)) return S_FALSE;
  // The element that reports the focus may differ from the one that holds it, so the comparison
  // with e uses this result.
  element* focused = focus->get_accessible_focus(v);
  if (!focused) return S_FALSE;
  // Focus on the object itself is given as CHILDID_SELF, which saves creating a second object for
  // the same element.
  if (focused == e) return accessible_number(child, CHILDID_SELF);
  return accessible_object(child, new accessible(focused));
}

// These five members are not supported and leave their outputs untouched.
HRESULT accessible::get_accSelection(VARIANT*) { return DISP_E_MEMBERNOTFOUND; }
HRESULT accessible::get_accDefaultAction(VARIANT, BSTR*) { return DISP_E_MEMBERNOTFOUND; }
HRESULT accessible::accSelect(LONG, VARIANT) { return DISP_E_MEMBERNOTFOUND; }
HRESULT accessible::put_accName(VARIANT, BSTR) { return DISP_E_MEMBERNOTFOUND; }
HRESULT accessible::put_accValue(VARIANT, BSTR) { return DISP_E_MEMBERNOTFOUND; }

HRESULT accessible::accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) {
  // All four outputs are required, since they are cleared together before any other work.
  if (!left || !top || !width || !height) return E_POINTER;
  *left = *top = *width = *height = 0;
  view* v = element_->get_document_view();
  if (off_view_thread(v)) return on_view_thread(v, this, [this, child](LONG* l, LONG* t, LONG* w, LONG* h) { return accLocation(l, t, w, h, child); }, left, top, width, height);
  tool::auto_lock guard(v ? &v->lock : nullptr);
  accessible_target t = accessible_resolve(element_.ptr(), child);
  if (accessible_element_status(t) != S_OK) return accessible_element_status(t);
  gool::rect box;
  // Without a box on the screen the four zeros set above remain. Otherwise the size is taken as an
  // absolute difference, so edges in reverse order still give a positive width and height.
  if (!accessible_screen_box(v, t.e.ptr(), true, box)) return S_FALSE;
  *left = box.left, *top = box.top;
  *width = std::abs(box.right - box.left), *height = std::abs(box.bottom - box.top);
  return S_OK;
}

HRESULT accessible::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
  if (!end) return E_POINTER;
  VariantInit(end);
  view* v = element_->get_document_view();
  if (off_view_thread(v)) return on_view_thread(v, this, [this, direction, start](VARIANT* out) { return accNavigate(direction, start, out); }, end);
  tool::auto_lock guard(v ? &v->lock : nullptr);
  accessible_target t = accessible_resolve(element_.ptr(), start);
  if (accessible_element_status(t) != S_OK) return accessible_element_status(t);
  // The search starts from the resolved child, not always from this object's element. When nothing
  // lies in that direction, end stays VT_EMPTY.
  element* found = t.e->accessible_navigate(int(direction));
  if (!found) return S_FALSE;
  return accessible_object(end, new accessible(found));
}

HRESULT accessible::accHitTest(LONG x, LONG y, VARIANT* child) {
  if (!child) return E_POINTER;
  VariantInit(child);
  element* e = element_.ptr();
  view* v = e->get_document_view();
  if (!v) return S_FALSE;
  if (off_view_thread(v)) return on_view_thread(v, this, [this, x, y](VARIANT* out) { return accHitTest(x, y, out); }, child);
  tool::auto_lock guard(v->lock);
  // Hidden elements are turned away before any position is computed.
  if (!e->is_visible_up_to(v)) return S_FALSE;
  gool::point at = e->get_screen_position(v);
  // The hit test wants coordinates relative to the element: for an element at (100, 50), the
  // screen point (130, 70) becomes (30, 20).
  element* hit = e->accessible_hit_test(v, {x - at.x, y - at.y});
  // A different element comes back as a new object, while a hit on e itself is reported as
  // CHILDID_SELF below.
  if (hit && hit != e) return accessible_object(child, new accessible(hit));
  return accessible_number(child, CHILDID_SELF);
}

// With no output to clear, the call goes straight to the thread check, and the lambda takes no
// arguments.
HRESULT accessible::accDoDefaultAction(VARIANT child) {
  view* v = element_->get_document_view();
  if (off_view_thread(v)) return on_view_thread(v, this, [this, child]() { return accDoDefaultAction(child); });
  tool::auto_lock guard(v ? &v->lock : nullptr);
  accessible_target t = accessible_resolve(element_.ptr(), child);
  if (accessible_element_status(t) != S_OK) return accessible_element_status(t);
  // S_FALSE tells the client that the element had no action to carry out, as distinct from a bad
  // identifier, which is an error.
  return t.e->do_accessible_default_action(v) ? S_OK : S_FALSE;
}

}  // namespace html
