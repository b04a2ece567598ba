// The standard objects. They read the window at each call; a window that went answers
// E_INVALIDARG, as the system's objects of a destroyed window do.
#include "oleacc/standard_objects.h"

#include <vector>

#include "com/object.h"
#include "user/window_object.h"
#include "winerror.h"

namespace winapi::oleacc {

namespace {

// What every standard object answers alike: no automation names, and the operations it has no
// notion of.
class standard_object : public com::object<IAccessible, IID_IAccessible, IID_IDispatch> {
 public:
  // A count of zero tells automation clients that there is no type information to ask for.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count) *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return TYPE_E_ELEMENTNOTFOUND; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID* ids) override {
    if (ids) *ids = -1;
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return DISP_E_MEMBERNOTFOUND;
  }

  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    if (!count) return E_POINTER;
    std::vector<IAccessible*> list = children();
    *count = LONG(list.size());
    // children() hands over one reference per object, so even a plain count has to release them.
    for (IAccessible* c : list) c->Release();
    return S_OK;
  }
  // Children are numbered from 1, so CHILDID_SELF, which is 0, is refused here. With three
  // children, number 2 returns list[1] with its reference passed to the caller, and the other two
  // are released. For a number out of range all of them are released.
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (child.vt != VT_I4) return E_INVALIDARG;
    std::vector<IAccessible*> list = children();
    HRESULT answer = child.lVal >= 1 && size_t(child.lVal) <= list.size() ? S_OK : E_INVALIDARG;
    for (size_t i = 0; i < list.size(); ++i) {
      if (answer == S_OK && size_t(child.lVal) == i + 1) *out = list[i];
      else list[i]->Release();
    }
    return answer;
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (!name) return E_POINTER;
    *name = nullptr;
    if (!self(child)) return E_INVALIDARG;
    std::u16string text = title();
    // A window without a title answers S_FALSE and leaves the name null.
    if (text.empty()) return S_FALSE;
    *name = SysAllocString(text.c_str());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT, BSTR* value) override { return nothing(value); }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT, BSTR* text) override { return nothing(text); }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override { return number(child, role, role_code()); }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override { return number(child, state, state_bits()); }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override { return nothing(help); }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, LONG*) override { return nothing(file); }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* text) override { return nothing(text); }
  // An empty VARIANT with S_FALSE reports that no child has the focus; the object's own focus
  // shows in its state bits.
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
    if (child) VariantInit(child);
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
    if (children) VariantInit(children);
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT, BSTR* text) override { return nothing(text); }
  HRESULT STDMETHODCALLTYPE accSelect(LONG, VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
    if (!left || !top || !width || !height) return E_POINTER;
    RECT r{};
    // The four results are written only after both checks pass, so a failed call leaves the
    // caller's values as they were.
    if (!self(child) || !place(r)) return E_INVALIDARG;
    *left = r.left, *top = r.top, *width = r.right - r.left, *height = r.bottom - r.top;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG, VARIANT, VARIANT* end) override {
    if (end) VariantInit(end);
    return S_FALSE;
  }
  // The point is not examined: the answer is the object itself, not one of its children.
  HRESULT STDMETHODCALLTYPE accHitTest(LONG, LONG, VARIANT* child) override {
    if (!child) return E_POINTER;
    child->vt = VT_I4;
    child->lVal = CHILDID_SELF;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return DISP_E_MEMBERNOTFOUND; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return DISP_E_MEMBERNOTFOUND; }

 protected:
  // Each pointer returned carries a reference that the caller must release. Objects that do not
  // override this have no children.
  virtual std::vector<IAccessible*> children() { return {}; }
  virtual std::u16string title() = 0;
  virtual LONG role_code() = 0;
  virtual LONG state_bits() = 0;
  virtual bool place(RECT& out) = 0;

  // The buffer holds 255 characters and a terminator, so a longer title is cut. A failed call and
  // an empty title both give an empty string.
  static std::u16string window_title(HWND hwnd) {
    WCHAR text[256] = {};
    int n = GetWindowTextW(hwnd, text, 256);
    return std::u16string(text, n > 0 ? size_t(n) : 0);
  }
  // The bits are independent and add up: a hidden, disabled window reports both invisible and
  // unavailable.
  static LONG window_state(HWND hwnd) {
    LONG s = IsWindowVisible(hwnd) ? 0 : STATE_SYSTEM_INVISIBLE;
    if (!IsWindowEnabled(hwnd)) s |= STATE_SYSTEM_UNAVAILABLE;
    if (GetFocus() == hwnd) s |= STATE_SYSTEM_FOCUSED;
    return s;
  }

 private:
  // A child id is accepted only as a VT_I4 holding CHILDID_SELF, since the children here are full
  // objects and not numbered parts of their parent.
  static bool self(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }
  // The shared answer for text properties these objects lack: a null string, so the caller has
  // nothing to free.
  static HRESULT nothing(BSTR* out) {
    if (out) *out = nullptr;
    return S_FALSE;
  }
  static HRESULT number(const VARIANT& child, VARIANT* out, LONG value) {
    if (!out) return E_POINTER;
    // Done before the child check, so a refused call still leaves an empty VARIANT that can be
    // cleared. VariantInit frees nothing; whatever the caller had in it is overwritten.
    VariantInit(out);
    if (!self(child)) return E_INVALIDARG;
    out->vt = VT_I4;
    out->lVal = value;
    return S_OK;
  }
};

// The inside of a window. It keeps just the handle and shares it with its parent, the
// window_object of the same window, and it reports no children.
class client_object : public standard_object {
 public:
  explicit client_object(HWND hwnd) : hwnd_(hwnd) {}
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    if (!parent) return E_POINTER;
    *parent = make_window_object(hwnd_);
    // make_window_object gives null once the window is destroyed, and the parent is then reported
    // as absent.
    return *parent ? S_OK : S_FALSE;
  }

 protected:
  std::u16string title() override { return window_title(hwnd_); }
  LONG role_code() override { return ROLE_SYSTEM_CLIENT; }
  LONG state_bits() override { return window_state(hwnd_); }
  bool place(RECT& out) override {
    if (!GetClientRect(hwnd_, &out)) return false;
    // GetClientRect answers relative to the client area, so the two corners are mapped to the
    // screen as two points. A 300 by 200 client area whose corner is at (100, 50) goes from (0, 0,
    // 300, 200) to (100, 50, 400, 250).
    MapWindowPoints(hwnd_, nullptr, reinterpret_cast<POINT*>(&out), 2);
    return true;
  }

 private:
  HWND hwnd_;
};

// The whole window with its frame. Downwards it leads to its own client object, upwards to the
// client object of the parent window, so a walk up alternates between the two kinds until it
// reaches the desktop.
class window_object : public standard_object {
 public:
  explicit window_object(HWND hwnd) : hwnd_(hwnd) {}
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    if (!parent) return E_POINTER;
    // A top-level window has the desktop window as its parent and therefore gets the desktop
    // object.
    HWND up = GetAncestor(hwnd_, GA_PARENT);
    *parent = !up || up == GetDesktopWindow() ? make_desktop_object() : make_client_object(up);
    return *parent ? S_OK : S_FALSE;
  }

 protected:
  std::vector<IAccessible*> children() override {
    IAccessible* client = nullptr;
    // Goes through the window instead of calling make_client_object, so that a window answering
    // WM_GETOBJECT appears with its own object. This sends a message and can run the window's
    // code. On failure client stays null and the list is empty.
    AccessibleObjectFromWindow(hwnd_, DWORD(OBJID_CLIENT), IID_IAccessible, reinterpret_cast<void**>(&client));
    return client ? std::vector<IAccessible*>{client} : std::vector<IAccessible*>{};
  }
  std::u16string title() override { return window_title(hwnd_); }
  LONG role_code() override { return ROLE_SYSTEM_WINDOW; }
  LONG state_bits() override { return window_state(hwnd_); }
  bool place(RECT& out) override { return GetWindowRect(hwnd_, &out) != FALSE; }

 private:
  HWND hwnd_;
};

// The root of the tree: it has no parent, and its children are built afresh from the current
// windows at each call.
class desktop_object : public standard_object {
 public:
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    if (parent) *parent = nullptr;
    return S_FALSE;
  }

 protected:
  std::vector<IAccessible*> children() override {
    std::vector<HWND> tops;
    {
      // The lock covers only the copying of the handles; the calls on each window come after it is
      // released. A window destroyed in between is left out, because make_window_object returns
      // null for it.
      user::window_guard guard(user::window_lock());
      tops = user::top_level_windows();
    }
    std::vector<IAccessible*> out;
    for (HWND w : tops)
      if (IsWindowVisible(w))
        if (IAccessible* o = make_window_object(w)) out.push_back(o);
    return out;
  }
  std::u16string title() override { return u"Desktop"; }
  LONG role_code() override { return ROLE_SYSTEM_CLIENT; }
  LONG state_bits() override { return 0; }
  bool place(RECT& out) override {
    // Starts at (0, 0) and takes the screen's size, so the right and bottom edges equal its width
    // and height.
    out = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return true;
  }
};

}  // namespace

// The check holds for the moment of creation only. The window may be destroyed while the object
// lives, so the methods ask the window again at each call.
IAccessible* make_window_object(HWND hwnd) { return IsWindow(hwnd) ? new window_object(hwnd) : nullptr; }
IAccessible* make_client_object(HWND hwnd) { return IsWindow(hwnd) ? new client_object(hwnd) : nullptr; }
IAccessible* make_desktop_object() { return new desktop_object(); }

}  // namespace winapi::oleacc
