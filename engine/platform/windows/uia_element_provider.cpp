// The provider of one element: its properties by the tables of control types and attributes,
// its patterns, navigation among rendered neighbours, its runtime identifier (3 and the
// element's unique id) and its box on the screen.
#include <cstdlib>

#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/view/view.h"
#include "platform/windows/accessible.h"
#include "platform/windows/accessible_call.h"
#include "platform/windows/uia_providers.h"
#include "platform/windows/uia_values.h"
#include "tool/text/string_convert.h"

namespace html {

namespace {

// Answers UI Automation's questions about a single element. A call finds the element's view, moves
// to the view's thread if it came in on another one, takes the view's lock and then reads the
// element; GetRuntimeId needs none of this, as it reads just the id. Properties go through
// uia_element_property, patterns through make_pattern_provider, and neighbours come back as new
// providers that share this one's root. The root may be null, in which case Navigate builds one
// over the parent element when asked for it.
constexpr int uia_password_kind = 13, uia_check_kind = 6, uia_radio_kind = 7, uia_menu_kind = 29;

struct uia_kind_type {
  int kind;
  int type;
};
// Searched first by automation_control_type, so a kind listed here outranks the element's href,
// role and tag. A kind left out, such as 0, falls through to those.
constexpr uia_kind_type uia_type_by_kind[] = {
    {2, UIA_EditControlTypeId},       {3, UIA_EditControlTypeId},        {11, UIA_EditControlTypeId},
    {12, UIA_EditControlTypeId},      {13, UIA_EditControlTypeId},       {5, UIA_ButtonControlTypeId},
    // The select lists are lists (as MSAA has them); their options are the list items.
    {6, UIA_CheckBoxControlTypeId},   {7, UIA_RadioButtonControlTypeId}, {8, UIA_ListControlTypeId},
    {9, UIA_ListControlTypeId},       {10, UIA_ComboBoxControlTypeId},   {14, UIA_ProgressBarControlTypeId},
    {15, UIA_SliderControlTypeId},    {16, UIA_TextControlTypeId},       {17, UIA_TextControlTypeId},
    {18, UIA_ScrollBarControlTypeId}, {26, UIA_HyperlinkControlTypeId},  {28, UIA_MenuBarControlTypeId},
    {29, UIA_MenuControlTypeId},      {30, UIA_MenuItemControlTypeId},   {31, UIA_PaneControlTypeId},
    {32, UIA_PaneControlTypeId},      {33, UIA_ToolTipControlTypeId},
};

struct uia_role_type {
  const char16_t* role;
  int type;
};
// Roles not listed here are no error: the search goes on with the popup state and the tag.
constexpr uia_role_type uia_type_by_role[] = {
    {u"option", UIA_ListItemControlTypeId},   {u"statusbar", UIA_StatusBarControlTypeId},
    {u"toolbar", UIA_ToolBarControlTypeId},   {u"panel", UIA_PaneControlTypeId},
    {u"group", UIA_GroupControlTypeId},       {u"menu-item", UIA_MenuItemControlTypeId},
    {u"dialog", UIA_WindowControlTypeId},     {u"page-tab", UIA_TabItemControlTypeId},
    {u"page-tab-list", UIA_TabControlTypeId},
};

// Gives 0 for a tag without a type of its own; the caller relies on 0 not being a control type id.
int uia_type_by_tag(element* e) {
  element* p = e->parent();
  switch (e->tag_id()) {
    case tag::id_ul:
    case tag::id_ol:
    case tag::id_dl: return UIA_ListControlTypeId;
    case tag::id_menu: return UIA_MenuControlTypeId;
    case tag::id_dd:
    case tag::id_dt:
    case tag::id_option: return UIA_ListItemControlTypeId;
    // The parent is null for an element at the top, so it is tested before its tag is read.
    case tag::id_li: return p && p->tag_id() == tag::id_menu ? UIA_MenuItemControlTypeId : UIA_ListItemControlTypeId;
    case tag::id_img: return UIA_ImageControlTypeId;
    case tag::id_table:
    case tag::id_fieldset:
    case tag::id_iframe: return UIA_PaneControlTypeId;
    case tag::id_tbody:
    case tag::id_thead:
    case tag::id_tfoot: return UIA_TableControlTypeId;
    case tag::id_tr: return UIA_GroupControlTypeId;
    case tag::id_popup: return UIA_WindowControlTypeId;
    case tag::id_td:
    case tag::id_th: return UIA_TextControlTypeId;
    default: return 0;
  }
}

// A property that needs the element's view; false for one the table does not name.
bool uia_element_property(view* v, element* e, accessible_trovex_provider* self, PROPERTYID property, VARIANT* out) {
  // A case that returns true without writing leaves `out` as VT_EMPTY, which tells UI Automation
  // to use the property's default. That is why several cases write only true or only non-empty
  // text.
  int kind = e->get_control_kind_styled(v);
  tool::ustring text;
  switch (property) {
    case UIA_ControlTypePropertyId: uia_value_int(out, automation_control_type(v, e)); return true;
    case UIA_NamePropertyId:
      // An explicit name or title wins. The children's text is used just for text elements,
      // trimmed, and text that is all blanks gives no name.
      if (accessible_name_or_title(v, e, text)) {
        uia_value_text(out, text);
      } else if (e->accessible_is_text(v)) {
        tool::array<char16_t> content;
        e->append_text_of_children(v, content);
        tool::ustring trimmed(tool::trim(content.to_slice()));
        if (!trimmed.is_empty()) uia_value_text(out, trimmed);
      }
      return true;
    case UIA_HasKeyboardFocusPropertyId: uia_value_bool(out, e->has_state(state::focus)); return true;
    case UIA_IsKeyboardFocusablePropertyId:
      if (e->has_state(state::focusable)) uia_value_bool(out, true);
      return true;
    case UIA_IsEnabledPropertyId: uia_value_bool(out, !e->is_disabled()); return true;
    // The id attribute comes first, and the name attribute stands in when the id is empty.
    case UIA_AutomationIdPropertyId:
      text = e->attributes.get(attribute::id_id);
      if (text.is_empty()) text = e->attributes.get(attribute::id_name);
      if (!text.is_empty()) uia_value_text(out, text);
      return true;
    case UIA_ClassNamePropertyId:
      text = e->attributes.get(attribute::id_class);
      if (!text.is_empty()) uia_value_text(out, text);
      return true;
    case UIA_HelpTextPropertyId:
      text = e->attributes.get(attribute::id_alt);
      if (!text.is_empty()) uia_value_text(out, text);
      return true;
    case UIA_IsControlElementPropertyId:
    case UIA_IsContentElementPropertyId:
    case UIA_IsLegacyIAccessiblePatternAvailablePropertyId: uia_value_bool(out, true); return true;
    case UIA_IsPasswordPropertyId:
      if (kind == uia_password_kind) uia_value_bool(out, true);
      return true;
    case UIA_IsOffscreenPropertyId: {
      UiaRect r{};
      // This runs with the view's lock already held, and the call takes it again, so the lock must
      // allow a second entry by the same thread. Without a box the rectangle stays all zero and
      // the element counts as off screen.
      self->get_BoundingRectangle(&r);
      uia_value_bool(out, r.width <= 0 || r.height <= 0);
      return true;
    }
    case UIA_IsInvokePatternAvailablePropertyId:
    case UIA_IsSelectionItemPatternAvailablePropertyId:
    case UIA_IsTogglePatternAvailablePropertyId: {
      PATTERNID pattern = property == UIA_IsInvokePatternAvailablePropertyId ? UIA_InvokePatternId
                          : property == UIA_IsTogglePatternAvailablePropertyId ? UIA_TogglePatternId
                                                                                : UIA_SelectionItemPatternId;
      // Asks the same table as make_pattern_provider, so that the property and GetPatternProvider
      // agree. Keep both on offers_pattern when adding a pattern.
      if (offers_pattern(kind, pattern)) uia_value_bool(out, true);
      return true;
    }
    // Unlike the three patterns above, false is written out here rather than left as an empty
    // value.
    case UIA_IsValuePatternAvailablePropertyId: uia_value_bool(out, offers_pattern(kind, UIA_ValuePatternId)); return true;
    case UIA_AriaRolePropertyId:
      text = e->attributes.get(attribute::id_role);
      if (!text.is_empty()) uia_value_text(out, text);
      return true;
    case UIA_DescribedByPropertyId:
      text = accessible_attribute(e, "aria-describedby");
      if (!text.is_empty()) uia_value_text(out, text);
      return true;
    case UIA_LiveSettingPropertyId: uia_value_int(out, e->get_aria_live()); return true;
    default: return false;
  }
}

}  // namespace

// The first match decides: control kind, href, menu item, role, popup state, tag, then text or
// pane. For elements without a listed kind, a td with role "group" is a group although its tag
// says text, and a link with an href stays a hyperlink whatever its role says.
int automation_control_type(view* v, element* e) {
  int kind = e->get_control_kind_styled(v);
  for (const uia_kind_type& k : uia_type_by_kind)
    if (k.kind == kind) return k.type;
  if (e->attributes.has(attribute::id_href)) return UIA_HyperlinkControlTypeId;
  element* p = e->parent();
  // Covers a parent that is a menu by its control kind; uia_type_by_tag later covers a parent that
  // is one by its tag. Standing before the role search, it also outranks the item's role.
  if (e->tag_id() == tag::id_li && p && p->get_control_kind() == uia_menu_kind) return UIA_MenuItemControlTypeId;
  tool::ustring role;
  if (e->attributes.try_get(attribute::id_role, role))
    for (const uia_role_type& r : uia_type_by_role)
      if (role == r.role) return r.type;
  if (e->has_state(state::popup)) return UIA_MenuControlTypeId;
  if (int by_tag = uia_type_by_tag(e)) return by_tag;
  return e->accessible_is_text(v) ? UIA_TextControlTypeId : UIA_PaneControlTypeId;
}

accessible_trovex_provider::accessible_trovex_provider(element* e, accessible_root_provider* root) : element_(e), root_(root) {
  // The reference keeps the root alive for as long as this provider may hand it out; the
  // destructor gives it back.
  if (root_) root_->AddRef();
}

accessible_trovex_provider::~accessible_trovex_provider() {
  if (root_) static_cast<IRawElementProviderSimple*>(root_)->Release();
}

// IUnknown and the simple provider share one pointer, because COM compares objects by their
// IUnknown and needs the same answer each time.
HRESULT accessible_trovex_provider::QueryInterface(REFIID id, void** out) {
  IUnknown* face = nullptr;
  if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IRawElementProviderSimple))
    face = static_cast<IRawElementProviderSimple*>(this);
  else if (IsEqualIID(id, IID_IRawElementProviderFragment))
    face = static_cast<IRawElementProviderFragment*>(this);
  return hand_out(face, out);
}

HRESULT accessible_trovex_provider::get_ProviderOptions(ProviderOptions* options) {
  if (!options) return E_POINTER;
  *options = ProviderOptions(ProviderOptions_ServerSideProvider | ProviderOptions_ProviderOwnsSetFocus |
                             ProviderOptions_UseComThreading);
  return S_OK;
}

// A pattern the element does not offer comes back as S_OK with a null provider, the usual way to
// say "not supported".
HRESULT accessible_trovex_provider::GetPatternProvider(PATTERNID pattern, IUnknown** provider) {
  if (!provider) return E_POINTER;
  *provider = make_pattern_provider(element_.ptr(), pattern, this);
  return S_OK;
}

HRESULT accessible_trovex_provider::GetPropertyValue(PROPERTYID property, VARIANT* value) {
  if (!value) return E_POINTER;
  // Done before the first failure return, so the caller can clear the variant whatever the result.
  VariantInit(value);
  view* v = element_->get_document_view();
  if (!v) return UIA_E_ELEMENTNOTAVAILABLE;
  // The lambda calls this same method on the view's thread, where the test is false and the work
  // below runs. The hop comes before the lock, so the lock is not held by the calling thread while
  // the view's thread needs it.
  if (off_view_thread(v)) return on_view_thread(v, this, [this, property](VARIANT* out) { return GetPropertyValue(property, out); }, value);
  tool::auto_lock guard(v->lock);
  // The result is dropped on purpose of the protocol: an unknown property is S_OK with an empty
  // variant.
  uia_element_property(v, element_.ptr(), this, property, value);
  return S_OK;
}

// Null because the element has no window of its own to be merged with.
HRESULT accessible_trovex_provider::get_HostRawElementProvider(IRawElementProviderSimple** host) {
  if (!host) return E_POINTER;
  *host = nullptr;
  return S_OK;
}

HRESULT accessible_trovex_provider::Navigate(NavigateDirection direction, IRawElementProviderFragment** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  view* v = element_->get_document_view();
  if (off_view_thread(v)) return on_view_thread(v, this, [this, direction](IRawElementProviderFragment** found) { return Navigate(direction, found); }, out);
  tool::auto_lock guard(v ? &v->lock : nullptr);
  if (direction == NavigateDirection_Parent) {
    if (root_) return root_->QueryInterface(IID_IRawElementProviderFragment, reinterpret_cast<void**>(out));
    element* up = element_->parent();
    view* up_view = up ? up->get_document_view() : nullptr;
    if (!up) return UIA_E_ELEMENTNOTAVAILABLE;
    // The new root starts with one reference. QueryInterface adds the caller's and the Release
    // below drops the first, leaving the caller as sole owner; if the query fails, the same
    // Release frees the object.
    auto* root = new accessible_root_provider(up_view ? up_view->get_hwnd() : nullptr, up);
    HRESULT answer = root->QueryInterface(IID_IRawElementProviderFragment, reinterpret_cast<void**>(out));
    static_cast<IRawElementProviderSimple*>(root)->Release();
    return answer;
  }
  // The parent direction has returned by now, so the last branch stands for the last child.
  int code = direction == NavigateDirection_NextSibling       ? element::nav_next
             : direction == NavigateDirection_PreviousSibling ? element::nav_previous
             : direction == NavigateDirection_FirstChild      ? element::nav_first_child
                                                              : element::nav_last_child;
  // The provider made for the neighbour takes its own reference to root_, so the two can be
  // released in either order.
  element* found = element_->accessible_navigate(code);
  if (!found) return UIA_E_ELEMENTNOTAVAILABLE;
  *out = new accessible_trovex_provider(found, root_);
  return S_OK;
}

HRESULT accessible_trovex_provider::GetRuntimeId(SAFEARRAY** id) {
  if (!id) return E_POINTER;
  *id = SafeArrayCreateVector(VT_I4, 0, 2);
  if (!*id) return E_OUTOFMEMORY;
  // UiaAppendRuntimeId asks UI Automation to put the window's part in front, which makes the id
  // unique beyond this view. An element with uid 57 gives {3, 57}.
  LONG parts[2] = {UiaAppendRuntimeId, element_->uid()};
  for (LONG i = 0; i < 2; ++i) SafeArrayPutElement(*id, &i, &parts[i]);
  return S_OK;
}

HRESULT accessible_trovex_provider::get_BoundingRectangle(UiaRect* rect) {
  if (!rect) return E_POINTER;
  *rect = {};
  view* v = element_->get_document_view();
  // The rectangle has been zeroed by now, so a caller that ignores S_FALSE still reads an empty
  // box.
  if (!v) return S_FALSE;
  if (off_view_thread(v)) return on_view_thread(v, this, [this](UiaRect* out) { return get_BoundingRectangle(out); }, rect);
  tool::auto_lock guard(v->lock);
  // UiaRect holds a position and a size, not two corners: a box from (100, 50) to (300, 80)
  // becomes {100, 50, 200, 30}. If there is no box the zeros stay and the answer is still S_OK.
  gool::rect box;
  if (accessible_screen_box(v, element_.ptr(), true, box))
    *rect = {double(box.left), double(box.top), double(std::abs(box.right - box.left)), double(std::abs(box.bottom - box.top))};
  return S_OK;
}

HRESULT accessible_trovex_provider::GetEmbeddedFragmentRoots(SAFEARRAY** roots) {
  if (!roots) return E_POINTER;
  *roots = nullptr;
  return S_OK;
}

HRESULT accessible_trovex_provider::SetFocus() { return S_OK; }

HRESULT accessible_trovex_provider::get_FragmentRoot(IRawElementProviderFragmentRoot** root) {
  if (!root) return E_POINTER;
  *root = nullptr;
  // An element without a root is answered with S_OK and null, not with an error.
  if (!root_) return S_OK;
  return root_->QueryInterface(IID_IRawElementProviderFragmentRoot, reinterpret_cast<void**>(root));
}

}  // namespace html
