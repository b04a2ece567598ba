// UI Automation providers: the raw element providers a window serves for its root object and
// each element, with their pattern providers, and the calls that hand a provider to the
// client, find the window's host provider and raise events.
#pragma once

#include "oleacc.h"

// Lets a window describe its contents to UI Automation clients as a tree of providers. The window
// answers WM_GETOBJECT by passing its root provider to UiaReturnRawElementProvider; from there a
// client walks the tree with Navigate, reads GetPropertyValue and asks GetPatternProvider for what
// an element can do. The fragment root adds lookups by point and by focus, and
// get_HostRawElementProvider ties the tree to the window through the provider
// UiaHostProviderFromHwnd gives. Changes travel the other way, as events raised on a provider;
// UiaClientsAreListening lets the window skip that work when nobody listens.
typedef int PROPERTYID;
typedef int PATTERNID;
typedef int EVENTID;
typedef int CONTROLTYPEID;

// Separate bits, joined with |: a server-side provider that wants its calls to follow COM
// threading answers 0x2 | 0x20, which is 0x22. In C++ the result of | is an int and needs a cast
// back to the enum.
enum ProviderOptions {
  ProviderOptions_ClientSideProvider = 0x1,
  ProviderOptions_ServerSideProvider = 0x2,
  ProviderOptions_NonClientAreaProvider = 0x4,
  ProviderOptions_OverrideProvider = 0x8,
  ProviderOptions_ProviderOwnsSetFocus = 0x10,
  ProviderOptions_UseComThreading = 0x20,
};

enum NavigateDirection {
  NavigateDirection_Parent = 0,
  NavigateDirection_NextSibling = 1,
  NavigateDirection_PreviousSibling = 2,
  NavigateDirection_FirstChild = 3,
  NavigateDirection_LastChild = 4,
};

enum ToggleState { ToggleState_Off = 0, ToggleState_On = 1, ToggleState_Indeterminate = 2 };

// Holds a size where RECT holds the right and bottom edges, so convert by subtracting: a RECT of
// 10, 20, 110, 70 becomes 10, 20, 100, 50.
struct UiaRect {
  double left, top, width, height;
};

// Compared with the lparam of WM_GETOBJECT. Compare as 32-bit values: -25 is 0xFFFFFFE7, and a
// zero-extended 64-bit lparam would not equal the negative int.
#define UiaRootObjectId (-25)
// Goes first in the array GetRuntimeId answers, so that the numbers after it need to be unique
// only within the window: an element numbered 7 gives {3, 7}.
#define UiaAppendRuntimeId 3

// Properties.
#define UIA_ControlTypePropertyId 30003
#define UIA_NamePropertyId 30005
#define UIA_HasKeyboardFocusPropertyId 30008
#define UIA_IsKeyboardFocusablePropertyId 30009
#define UIA_IsEnabledPropertyId 30010
#define UIA_AutomationIdPropertyId 30011
#define UIA_ClassNamePropertyId 30012
#define UIA_HelpTextPropertyId 30013
#define UIA_IsControlElementPropertyId 30016
#define UIA_IsContentElementPropertyId 30017
#define UIA_IsPasswordPropertyId 30019
#define UIA_IsOffscreenPropertyId 30022
// The pattern-available properties must agree with GetPatternProvider: a client told that a
// pattern is there goes on to ask for it.
#define UIA_IsInvokePatternAvailablePropertyId 30031
#define UIA_IsSelectionItemPatternAvailablePropertyId 30036
#define UIA_IsTogglePatternAvailablePropertyId 30041
#define UIA_IsValuePatternAvailablePropertyId 30043
#define UIA_IsLegacyIAccessiblePatternAvailablePropertyId 30090
#define UIA_AriaRolePropertyId 30101
#define UIA_DescribedByPropertyId 30105
#define UIA_LiveSettingPropertyId 30135
// Patterns.
#define UIA_InvokePatternId 10000
#define UIA_ValuePatternId 10002
#define UIA_SelectionItemPatternId 10010
#define UIA_TogglePatternId 10015
#define UIA_ScrollItemPatternId 10017
#define UIA_LegacyIAccessiblePatternId 10018
// Control types.
#define UIA_ButtonControlTypeId 50000
#define UIA_CheckBoxControlTypeId 50002
#define UIA_ComboBoxControlTypeId 50003
#define UIA_EditControlTypeId 50004
#define UIA_HyperlinkControlTypeId 50005
#define UIA_ImageControlTypeId 50006
#define UIA_ListItemControlTypeId 50007
#define UIA_ListControlTypeId 50008
#define UIA_MenuControlTypeId 50009
#define UIA_MenuBarControlTypeId 50010
#define UIA_MenuItemControlTypeId 50011
#define UIA_ProgressBarControlTypeId 50012
#define UIA_RadioButtonControlTypeId 50013
#define UIA_ScrollBarControlTypeId 50014
#define UIA_SliderControlTypeId 50015
#define UIA_StatusBarControlTypeId 50017
#define UIA_TabControlTypeId 50018
#define UIA_TabItemControlTypeId 50019
#define UIA_TextControlTypeId 50020
#define UIA_ToolBarControlTypeId 50021
#define UIA_ToolTipControlTypeId 50022
#define UIA_GroupControlTypeId 50026
#define UIA_WindowControlTypeId 50032
#define UIA_PaneControlTypeId 50033
#define UIA_TableControlTypeId 50036
// Events.
#define UIA_StructureChangedEventId 20002
#define UIA_MenuOpenedEventId 20003
#define UIA_FocusChangedEventId 20005
#define UIA_AsyncContentLoadedEventId 20006
#define UIA_MenuClosedEventId 20007
#define UIA_LayoutInvalidatedEventId 20008
#define UIA_SelectionItem_ElementSelectedEventId 20012
#define UIA_SelectionInvalidatedEventId 20013
#define UIA_Text_TextChangedEventId 20015
#define UIA_LiveRegionChangedEventId 20024

// Declared ahead because a fragment's get_FragmentRoot names the root type before its definition.
struct IRawElementProviderFragmentRoot;

struct IRawElementProviderSimple : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) = 0;
  // A pattern the element lacks is no error: the answer is S_OK with a null provider. A provider
  // handed out carries a reference that the caller releases.
  virtual HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID pattern, IUnknown** provider) = 0;
  // An unsupported property leaves the VARIANT as VT_EMPTY with S_OK, which lets UI Automation
  // look elsewhere, such as the host provider, or use its default.
  virtual HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* value) = 0;
  // Set for the element that stands for the window itself; elements inside it answer null.
  virtual HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** host) = 0;
};

// Derives from IUnknown and not from IRawElementProviderSimple, so an element serving both
// inherits both, and its QueryInterface must answer each identifier with the matching base
// pointer.
struct IRawElementProviderFragment : IUnknown {
  // No neighbour in that direction is S_OK with null. The links must agree both ways: if A's next
  // sibling is B, B's previous sibling is A, and both name the same parent.
  virtual HRESULT STDMETHODCALLTYPE Navigate(NavigateDirection direction, IRawElementProviderFragment** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetRuntimeId(SAFEARRAY** id) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_BoundingRectangle(UiaRect* rect) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetEmbeddedFragmentRoots(SAFEARRAY** roots) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetFocus() = 0;
  virtual HRESULT STDMETHODCALLTYPE get_FragmentRoot(IRawElementProviderFragmentRoot** root) = 0;
};

// Implemented by the top element beside the simple and fragment interfaces, since this one
// inherits neither.
struct IRawElementProviderFragmentRoot : IUnknown {
  // The point is in screen coordinates, as is the bounding rectangle, so a window must convert it
  // before testing its own layout.
  virtual HRESULT STDMETHODCALLTYPE ElementProviderFromPoint(double x, double y, IRawElementProviderFragment** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFocus(IRawElementProviderFragment** out) = 0;
};

struct IValueProvider : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SetValue(LPCWSTR value) = 0;
  // The BSTR passes to the caller, who frees it with SysFreeString; a provider must hand out a
  // fresh copy, not its own stored string.
  virtual HRESULT STDMETHODCALLTYPE get_Value(BSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL* read_only) = 0;
};

struct IToggleProvider : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Toggle() = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ToggleState(ToggleState* state) = 0;
};

struct IScrollItemProvider : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE ScrollIntoView() = 0;
};

struct ISelectionItemProvider : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Select() = 0;
  // Adds to what is selected, where Select first clears the rest; a container that allows one
  // selected item must refuse this when another is selected.
  virtual HRESULT STDMETHODCALLTYPE AddToSelection() = 0;
  virtual HRESULT STDMETHODCALLTYPE RemoveFromSelection() = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsSelected(BOOL* selected) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_SelectionContainer(IRawElementProviderSimple** container) = 0;
};

struct IInvokeProvider : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke() = 0;
};

// Offers the element in the older IAccessible terms: role and state here are MSAA values, not the
// UIA_ control types above.
struct ILegacyIAccessibleProvider : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Select(LONG flags) = 0;
  virtual HRESULT STDMETHODCALLTYPE DoDefaultAction() = 0;
  virtual HRESULT STDMETHODCALLTYPE SetValue(LPCWSTR value) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetIAccessible(IAccessible** accessible) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ChildId(int* id) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Name(BSTR* name) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Value(BSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Description(BSTR* description) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Role(DWORD* role) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_State(DWORD* state) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Help(BSTR* help) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_KeyboardShortcut(BSTR* shortcut) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetSelection(SAFEARRAY** selected) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_DefaultAction(BSTR* action) = 0;
};

extern const IID IID_IRawElementProviderSimple;
extern const IID IID_IRawElementProviderFragment;
extern const IID IID_IRawElementProviderFragmentRoot;
extern const IID IID_IValueProvider;
extern const IID IID_IToggleProvider;
extern const IID IID_IScrollItemProvider;
extern const IID IID_ISelectionItemProvider;
extern const IID IID_IInvokeProvider;
extern const IID IID_ILegacyIAccessibleProvider;

// The window's answer to WM_GETOBJECT with UiaRootObjectId: a cookie the client takes the
// provider by; 0 for any other request.
LRESULT UiaReturnRawElementProvider(HWND hwnd, WPARAM wparam, LPARAM lparam, IRawElementProviderSimple* provider);
// The provider of the window itself (its title, its place), as UI Automation makes it.
HRESULT UiaHostProviderFromHwnd(HWND hwnd, IRawElementProviderSimple** provider);
// Recorded for the clients, which read the provider's properties.
HRESULT UiaRaiseAutomationEvent(IRawElementProviderSimple* provider, EVENTID id);
// True while a client listens for events.
BOOL UiaClientsAreListening();
