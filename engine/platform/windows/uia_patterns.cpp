// The pattern providers of an element. Actions run under the view's lock and change nothing
// of an element that may not be changed: a disabled element takes no value, toggle or click,
// a read-only one no value (UIA_E_ELEMENTNOTENABLED).
#include "html/behaviors/ctl.h"
#include "html/markup/attribute_names.h"
#include "html/view/view.h"
#include "platform/windows/accessible.h"
#include "platform/windows/accessible_roles.h"
#include "platform/windows/accessible_call.h"
#include "platform/windows/uia_providers.h"

namespace html {

namespace {

// Decides by control kind which automation patterns an element offers and builds the object that
// carries each one out. make_pattern_provider reads the kind on the view's thread, asks
// offers_pattern and creates the matching provider. The providers share pattern_provider, which
// holds the element and answers QueryInterface. Methods that read or change the element look up
// its view afresh, repeat themselves on the view's thread when called from another, and then work
// under the view's lock.
constexpr int pattern_plain_kind = 0, pattern_button_kind = 5, pattern_password_kind = 13;
// A fixed text, so that neither a password nor its length can be read from it.
constexpr char16_t pattern_password_value[] = u"********";

bool pattern_kind_in(int kind, std::initializer_list<int> kinds) {
  for (int k : kinds)
    if (k == kind) return true;
  return false;
}

// The one element every pattern provider works on.
template <class Face>
class pattern_provider : public com::counted<Face> {
public:
  // Only a reference to the id is kept, so it must outlive the provider; the classes below pass
  // the global interface constants.
  pattern_provider(element* e, const IID& id) : element_(e), id_(id) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    bool ours = IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, id_);
    return this->hand_out(ours ? static_cast<Face*>(this) : nullptr, out);
  }

protected:
  // Looked up on each call and not stored, because a client can hold a provider after the element
  // has left its view. Callers must expect null.
  view* view_of() const { return element_->get_document_view(); }
  element_handle element_;

private:
  const IID& id_;
};

// The value as text (the legacy provider's and the value pattern's reading).
HRESULT pattern_value_text(view* v, element* e, BSTR* out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!v) return S_FALSE;
  int kind = e->get_control_kind_styled(v);
  // Comes before get_element_value, so a password's real text is not even fetched.
  if (kind == pattern_password_kind) return accessible_text_answer(out, tool::ustring(pattern_password_value), true);
  if (kind == pattern_plain_kind || kind == pattern_button_kind) return S_FALSE;
  tool::value value;
  if (!v->get_element_value(e, value)) return S_FALSE;
  return accessible_text_answer(out, value.to_string(), true);
}

class value_provider : public pattern_provider<IValueProvider> {
public:
  explicit value_provider(element* e) : pattern_provider(e, IID_IValueProvider) {}
  HRESULT STDMETHODCALLTYPE SetValue(LPCWSTR text) override {
    view* v = view_of();
    if (!v) return S_FALSE;
    // The text belongs to the caller, so the lambda carries its own copy to the other thread. A
    // null text becomes an empty string here and in the direct path below.
    if (off_view_thread(v)) return on_view_thread(v, this, [this, copy = tool::ustring(tool::wchars(text ? text : u""))]() { return SetValue(copy.c_str()); });
    tool::auto_lock guard(v->lock);
    // Tested under the lock, so the state cannot change between the test and the write for code
    // that respects the lock.
    if (element_->is_disabled() || element_->is_readonly()) return UIA_E_ELEMENTNOTENABLED;
    int kind = element_->get_control_kind_styled(v);
    // These two kinds accept the call but keep their value.
    if (kind == pattern_plain_kind || kind == pattern_password_kind) return S_OK;
    v->set_element_value(element_.ptr(), tool::value::make_string(tool::wchars(text ? text : u"")));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Value(BSTR* value) override {
    view* v = view_of();
    if (off_view_thread(v)) return on_view_thread(v, this, [this](BSTR* out) { return get_Value(out); }, value);
    tool::auto_lock guard(v ? &v->lock : nullptr);
    return pattern_value_text(v, element_.ptr(), value);
  }
  HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL* read_only) override {
    if (!read_only) return E_POINTER;
    view* v = view_of();
    if (!v) return S_FALSE;
    if (off_view_thread(v)) return on_view_thread(v, this, [this](BOOL* out) { return get_IsReadOnly(out); }, read_only);
    tool::auto_lock guard(v->lock);
    *read_only = element_->is_readonly() ? TRUE : FALSE;
    return S_OK;
  }
};

class toggle_proivder : public pattern_provider<IToggleProvider> {
public:
  explicit toggle_proivder(element* e) : pattern_provider(e, IID_IToggleProvider) {}
  HRESULT STDMETHODCALLTYPE get_ToggleState(ToggleState* state) override {
    if (!state) return E_POINTER;
    view* v = view_of();
    if (off_view_thread(v)) return on_view_thread(v, this, [this](ToggleState* out) { return get_ToggleState(out); }, state);
    tool::auto_lock guard(v ? &v->lock : nullptr);
    // read sets Off before it can fail, so the state is defined even with S_FALSE.
    return read(v, *state) ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Toggle() override {
    view* v = view_of();
    if (!v) return S_FALSE;
    if (off_view_thread(v)) return on_view_thread(v, this, [this]() { return Toggle(); });
    tool::auto_lock guard(v->lock);
    if (element_->is_disabled()) return UIA_E_ELEMENTNOTENABLED;
    ToggleState now = ToggleState_Off;
    // Off turns to true; on and mixed both turn to false, so a box whose value is the integer 2
    // becomes unchecked. If the value cannot be read, nothing is written.
    if (read(v, now)) v->set_element_value(element_.ptr(), tool::value::make_bool(now == ToggleState_Off));
    return S_OK;
  }

private:
  // Turns the different forms of a check value into one state. A boolean maps directly; of the
  // integers 1 is on, 2 is mixed and others, such as 0 or 7, are off. A value of another type says
  // nothing useful, so the element's checked state decides. False means that there is no view or
  // no value.
  bool read(view* v, ToggleState& out) {
    out = ToggleState_Off;
    tool::value value;
    if (!v || !v->get_element_value(element_.ptr(), value)) return false;
    if (value.type() == tool::value::t_bool) {
      out = value.get_bool() ? ToggleState_On : ToggleState_Off;
    } else if (value.type() == tool::value::t_int) {
      int n = value.get_int();
      out = n == 1 ? ToggleState_On : n == 2 ? ToggleState_Indeterminate : ToggleState_Off;
    } else if (value.is_null()) {
      // A three-state check box's value in its mixed state.
      out = ToggleState_Indeterminate;
    } else {
      out = element_->has_state(state::checked) ? ToggleState_On : ToggleState_Off;
    }
    return true;
  }
};

// Has no test for a disabled element, since scrolling to it changes nothing of its value.
class scrollitem_provider : public pattern_provider<IScrollItemProvider> {
public:
  explicit scrollitem_provider(element* e) : pattern_provider(e, IID_IScrollItemProvider) {}
  HRESULT STDMETHODCALLTYPE ScrollIntoView() override {
    view* v = view_of();
    if (!v) return S_FALSE;
    if (off_view_thread(v)) return on_view_thread(v, this, [this]() { return ScrollIntoView(); });
    tool::auto_lock guard(v->lock);
    v->request_scroll_into_view(element_.ptr(), true, 2);
    return S_OK;
  }
};

class selection_item_provider : public pattern_provider<ISelectionItemProvider> {
public:
  selection_item_provider(element* e, accessible_trovex_provider* creator)
      : pattern_provider(e, IID_ISelectionItemProvider), creator_(creator) {
    // The client may release the element's provider while it keeps this one, and
    // get_SelectionContainer still uses it. The destructor releases this reference.
    static_cast<IRawElementProviderSimple*>(creator_)->AddRef();
  }
  ~selection_item_provider() override { static_cast<IRawElementProviderSimple*>(creator_)->Release(); }
  HRESULT STDMETHODCALLTYPE Select() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE AddToSelection() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE RemoveFromSelection() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE get_IsSelected(BOOL* selected) override {
    if (!selected) return E_POINTER;
    *selected = FALSE;
    view* v = view_of();
    if (off_view_thread(v)) return on_view_thread(v, this, [this](BOOL* out) { return get_IsSelected(out); }, selected);
    tool::auto_lock guard(v ? &v->lock : nullptr);
    // The kind is read again, since it can have changed after the provider was made. An element
    // that is no longer a check box or radio button answers S_FALSE, with FALSE already stored.
    if (!pattern_kind_in(element_->get_control_kind_styled(v), {6, 7})) return S_FALSE;
    *selected = element_->has_state(state::checked) ? TRUE : FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_SelectionContainer(IRawElementProviderSimple** container) override {
    if (!container) return E_POINTER;
    return creator_->QueryInterface(IID_IRawElementProviderSimple, reinterpret_cast<void**>(container));
  }

private:
  accessible_trovex_provider* creator_;
};

class invoke_provider : public pattern_provider<IInvokeProvider> {
public:
  explicit invoke_provider(element* e) : pattern_provider(e, IID_IInvokeProvider) {}
  HRESULT STDMETHODCALLTYPE Invoke() override {
    view* v = view_of();
    if (!v) return S_FALSE;
    if (off_view_thread(v)) return on_view_thread(v, this, [this]() { return Invoke(); });
    tool::auto_lock guard(v->lock);
    if (element_->is_disabled()) return UIA_E_ELEMENTNOTENABLED;
    // The click goes straight to the element's behavior as a method call; no mouse message is made
    // here.
    method_params click;
    click.call_kind = method_params::click;
    element_->call_behavior_method(v, click);
    return S_OK;
  }
};

// Offers the older accessibility view of an element through UI Automation. Role and state come
// from the shared MSAA functions with their legacy tables, and the value from the same helper as
// the value pattern, so a password is masked here as well.
class legacy_iaccessible_provider : public pattern_provider<ILegacyIAccessibleProvider> {
public:
  explicit legacy_iaccessible_provider(element* e) : pattern_provider(e, IID_ILegacyIAccessibleProvider) {}
  HRESULT STDMETHODCALLTYPE Select(LONG) override { return S_FALSE; }
  HRESULT STDMETHODCALLTYPE DoDefaultAction() override { return S_FALSE; }
  HRESULT STDMETHODCALLTYPE SetValue(LPCWSTR) override { return S_FALSE; }
  HRESULT STDMETHODCALLTYPE GetIAccessible(IAccessible** out) override {
    if (!out) return E_POINTER;
    *out = new accessible(element_.ptr());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_ChildId(int* id) override {
    if (!id) return E_POINTER;
    *id = element_->uid();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Name(BSTR* name) override {
    view* v = view_of();
    if (off_view_thread(v)) return on_view_thread(v, this, [this](BSTR* out) { return get_Name(out); }, name);
    tool::auto_lock guard(v ? &v->lock : nullptr);
    tool::ustring text;
    // The third argument fills `text` while the call is being prepared. This depends on the second
    // parameter being a reference: a copy could be taken before the text is there. get_Description
    // relies on the same thing.
    return accessible_text_answer(name, text, accessible_name_or_title(v, element_.ptr(), text));
  }
  HRESULT STDMETHODCALLTYPE get_Value(BSTR* value) override {
    view* v = view_of();
    if (off_view_thread(v)) return on_view_thread(v, this, [this](BSTR* out) { return get_Value(out); }, value);
    tool::auto_lock guard(v ? &v->lock : nullptr);
    return pattern_value_text(v, element_.ptr(), value);
  }
  HRESULT STDMETHODCALLTYPE get_Description(BSTR* description) override {
    view* v = view_of();
    if (off_view_thread(v)) return on_view_thread(v, this, [this](BSTR* out) { return get_Description(out); }, description);
    tool::auto_lock guard(v ? &v->lock : nullptr);
    tool::ustring text;
    return accessible_text_answer(description, text, accessible_description_or_alt(v, element_.ptr(), text));
  }
  HRESULT STDMETHODCALLTYPE get_Role(DWORD* role) override {
    if (!role) return E_POINTER;
    view* v = view_of();
    if (off_view_thread(v)) return on_view_thread(v, this, [this](DWORD* out) { return get_Role(out); }, role);
    tool::auto_lock guard(v ? &v->lock : nullptr);
    *role = DWORD(mswin::accessible_role(v, element_.ptr(), mswin::accessible_tables::legacy));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_State(DWORD* state) override {
    if (!state) return E_POINTER;
    view* v = view_of();
    if (off_view_thread(v)) return on_view_thread(v, this, [this](DWORD* out) { return get_State(out); }, state);
    tool::auto_lock guard(v ? &v->lock : nullptr);
    *state = DWORD(mswin::accessible_state(v, element_.ptr(), mswin::accessible_tables::legacy));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Help(BSTR* help) override {
    if (!help) return E_POINTER;
    *help = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_KeyboardShortcut(BSTR* shortcut) override {
    view* v = view_of();
    if (off_view_thread(v)) return on_view_thread(v, this, [this](BSTR* out) { return get_KeyboardShortcut(out); }, shortcut);
    tool::auto_lock guard(v ? &v->lock : nullptr);
    tool::ustring key;
    // `present` tells a missing attribute from one that is there but empty.
    bool present = element_->attributes.try_get(attribute_id_of_cstr("accesskey"), key);
    return accessible_text_answer(shortcut, key, present);
  }
  HRESULT STDMETHODCALLTYPE GetSelection(SAFEARRAY** selected) override {
    // A null pointer is tolerated here, as there is no selection to write.
    if (selected) *selected = nullptr;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_DefaultAction(BSTR* action) override { return accessible_text_answer(action, {}, false); }
};

}  // namespace

// The one table of what each kind supports, used for the availability properties and for creating
// providers. A check box (6) offers invoke, value and toggle; a radio button (7) offers invoke,
// value and selection item, but no toggle.
bool offers_pattern(int kind, PATTERNID pattern) {
  switch (pattern) {
    case UIA_InvokePatternId: return pattern_kind_in(kind, {4, 5, 6, 7, 26, 30});
    case UIA_ValuePatternId: return pattern_kind_in(kind, {2, 3, 6, 7, 11, 12, 13, 15, 16, 17});
    case UIA_SelectionItemPatternId: return kind == 7;
    case UIA_TogglePatternId: return kind == 6;
    // These two do not depend on the kind, so even a plain element offers them.
    case UIA_ScrollItemPatternId:
    case UIA_LegacyIAccessiblePatternId: return true;
    default: return false;
  }
}

IUnknown* make_pattern_provider(element* e, PATTERNID pattern, accessible_trovex_provider* creator) {
  view* v = e->get_document_view();
  int kind = 0;
  // Captures a handle, not the bare pointer, because the lambda may run on another thread. It
  // takes the lock itself, so both ways of calling it below read the kind under the lock.
  auto read_kind = [e = element_handle(e), v] {
    tool::auto_lock guard(v ? &v->lock : nullptr);
    return e->get_control_kind_styled(v);
  };
  // The view is used without a null test in the other branch, so off_view_thread has to be false
  // for a null view. If the view's thread cannot run the lambda, the answer is null, as for a
  // pattern that is not offered.
  if (!off_view_thread(v)) kind = read_kind();
  else if (!v->run_on_ui_thread(read_kind, kind)) return nullptr;
  if (!offers_pattern(kind, pattern)) return nullptr;
  // The default is reached just by the legacy pattern, since offers_pattern has turned the unknown
  // ones away. A pattern added there needs its own case here, or clients would get the legacy
  // object in its place. The new object's first reference passes to the caller.
  switch (pattern) {
    case UIA_InvokePatternId: return static_cast<IInvokeProvider*>(new invoke_provider(e));
    case UIA_ValuePatternId: return static_cast<IValueProvider*>(new value_provider(e));
    case UIA_SelectionItemPatternId: return static_cast<ISelectionItemProvider*>(new selection_item_provider(e, creator));
    case UIA_TogglePatternId: return static_cast<IToggleProvider*>(new toggle_proivder(e));
    case UIA_ScrollItemPatternId: return static_cast<IScrollItemProvider*>(new scrollitem_provider(e));
    default: return static_cast<ILegacyIAccessibleProvider*>(new legacy_iaccessible_provider(e));
  }
}

}  // namespace html
