// Active Accessibility: IAccessible objects that screen readers ask about an element's name,
// role, state, place and neighbours; the handing of an object across threads (LresultFromObject
// in the window's answer to WM_GETOBJECT, ObjectFromLresult by the client), and the objects of
// windows (AccessibleObjectFromWindow: the window's own answer, else a standard object; the
// desktop's client object lists the top-level windows).
#pragma once

#include "oleauto.h"
#include "winuser.h"

#define CHILDID_SELF 0

#define NAVDIR_UP 1
#define NAVDIR_DOWN 2
#define NAVDIR_LEFT 3
#define NAVDIR_RIGHT 4
#define NAVDIR_NEXT 5
#define NAVDIR_PREVIOUS 6
#define NAVDIR_FIRSTCHILD 7
#define NAVDIR_LASTCHILD 8

#define ROLE_SYSTEM_TITLEBAR 0x1
#define ROLE_SYSTEM_MENUBAR 0x2
#define ROLE_SYSTEM_SCROLLBAR 0x3
#define ROLE_SYSTEM_WINDOW 0x9
#define ROLE_SYSTEM_CLIENT 0xA
#define ROLE_SYSTEM_MENUPOPUP 0xB
#define ROLE_SYSTEM_MENUITEM 0xC
#define ROLE_SYSTEM_TOOLTIP 0xD
#define ROLE_SYSTEM_PANE 0x10
#define ROLE_SYSTEM_DIALOG 0x12
#define ROLE_SYSTEM_GROUPING 0x14
#define ROLE_SYSTEM_TOOLBAR 0x16
#define ROLE_SYSTEM_STATUSBAR 0x17
#define ROLE_SYSTEM_TABLE 0x18
#define ROLE_SYSTEM_ROW 0x1C
#define ROLE_SYSTEM_CELL 0x1D
#define ROLE_SYSTEM_LINK 0x1E
#define ROLE_SYSTEM_LIST 0x21
#define ROLE_SYSTEM_LISTITEM 0x22
#define ROLE_SYSTEM_OUTLINE 0x23
#define ROLE_SYSTEM_OUTLINEITEM 0x24
#define ROLE_SYSTEM_PAGETAB 0x25
#define ROLE_SYSTEM_GRAPHIC 0x28
#define ROLE_SYSTEM_STATICTEXT 0x29
#define ROLE_SYSTEM_TEXT 0x2A
#define ROLE_SYSTEM_PUSHBUTTON 0x2B
#define ROLE_SYSTEM_CHECKBUTTON 0x2C
#define ROLE_SYSTEM_RADIOBUTTON 0x2D
#define ROLE_SYSTEM_COMBOBOX 0x2E
#define ROLE_SYSTEM_PROGRESSBAR 0x30
#define ROLE_SYSTEM_SLIDER 0x33
#define ROLE_SYSTEM_BUTTONDROPDOWN 0x38
#define ROLE_SYSTEM_PAGETABLIST 0x3C

#define STATE_SYSTEM_UNAVAILABLE 0x1
#define STATE_SYSTEM_SELECTED 0x2
#define STATE_SYSTEM_FOCUSED 0x4
#define STATE_SYSTEM_PRESSED 0x8
#define STATE_SYSTEM_CHECKED 0x10
#define STATE_SYSTEM_READONLY 0x40
#define STATE_SYSTEM_EXPANDED 0x200
#define STATE_SYSTEM_COLLAPSED 0x400
#define STATE_SYSTEM_INVISIBLE 0x8000
#define STATE_SYSTEM_OFFSCREEN 0x10000
#define STATE_SYSTEM_FOCUSABLE 0x100000
#define STATE_SYSTEM_LINKED 0x400000
#define STATE_SYSTEM_TRAVERSED 0x800000
#define STATE_SYSTEM_ALERT_MEDIUM 0x8000000
#define STATE_SYSTEM_ALERT_HIGH 0x10000000
#define STATE_SYSTEM_HASPOPUP 0x40000000

struct IAccessible : IDispatch {
  virtual HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) = 0;
  virtual HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) = 0;
  virtual HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) = 0;
  virtual HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) = 0;
  virtual HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) = 0;
  virtual HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) = 0;
};

extern const IID IID_IAccessible;

// A cookie for the object that the client's ObjectFromLresult takes (once), holding a
// reference until then; CO_E_NOTINITIALIZED when OLE is not initialised on the calling thread.
LRESULT LresultFromObject(REFIID id, WPARAM wparam, IUnknown* object);
HRESULT ObjectFromLresult(LRESULT result, REFIID id, WPARAM wparam, void** object);
// OBJID_CLIENT: the window's answer to WM_GETOBJECT, else a standard client object (role
// client, the window's title as its name); OBJID_WINDOW: the standard window object. The
// desktop window's client object lists the visible top-level windows.
HRESULT AccessibleObjectFromWindow(HWND hwnd, DWORD object_id, REFIID id, void** object);
