// RegisterClassExW, UnregisterClassW, GetClassInfoExW and GetClassNameW. A class stays alive
// while its windows do, even when unregistered, and a name may be registered again once it is
// unregistered.
#include <algorithm>

#include "base/last_error.h"
#include "base/text.h"
#include "user/atoms.h"
#include "user/window_class.h"
#include "user/window_object.h"
#include "winerror.h"

namespace winapi::user {
namespace {

// Guarded by the window lock, which callers take. Shared pointers let a class outlive its place in
// the list for whoever still holds it.
std::vector<std::shared_ptr<window_class>>& classes() {
  static auto* list = new std::vector<std::shared_ptr<window_class>>;
  return *list;
}

// Gives an iterator into the list, good only while the window lock is held and the list is
// unchanged. A null name would pass as atom 0, so callers turn it away first. Text names are
// compared with fold_name applied to both sides.
auto position_of(LPCWSTR name) {
  auto& list = classes();
  if (IS_INTRESOURCE(name)) {
    ATOM atom = ATOM(reinterpret_cast<uintptr_t>(name));
    return std::find_if(list.begin(), list.end(), [&](const auto& c) { return c->atom == atom; });
  }
  std::u16string key = fold_name(std::u16string_view(name, wide_length(name)));
  return std::find_if(list.begin(), list.end(), [&](const auto& c) { return fold_name(c->name) == key; });
}

}  // namespace

// Takes no lock itself: the caller holds it, and the returned pointer keeps the class alive
// afterwards.
std::shared_ptr<window_class> find_class(LPCWSTR name) {
  if (!name) return nullptr;
  auto it = position_of(name);
  return it == classes().end() ? nullptr : *it;
}

}  // namespace winapi::user

using namespace winapi::user;

ATOM RegisterClassExW(const WNDCLASSEXW* cls) {
  // The name must be text here, not an atom, because it is read as a string below. Each extra size
  // may be 0 to 40000 bytes.
  if (!cls || cls->cbSize != sizeof(WNDCLASSEXW) || !cls->lpszClassName || IS_INTRESOURCE(cls->lpszClassName) ||
      !cls->lpfnWndProc || cls->cbClsExtra < 0 || cls->cbWndExtra < 0 || cls->cbClsExtra > 40000 ||
      cls->cbWndExtra > 40000)
    return winapi::fail(ERROR_INVALID_PARAMETER, ATOM(0));
  std::u16string name(cls->lpszClassName, winapi::wide_length(cls->lpszClassName));
  window_guard guard(window_lock());
  // The check and the push_back share one hold of the lock, so two threads cannot both register
  // the same name.
  if (find_class(cls->lpszClassName)) return winapi::fail(ERROR_CLASS_ALREADY_EXISTS, ATOM(0));
  auto c = std::make_shared<window_class>();
  c->atom = add_atom(name);
  // Nothing has been listed yet, so failing here leaves no half-made class behind.
  if (!c->atom) return winapi::fail(ERROR_INVALID_PARAMETER, ATOM(0));
  c->name = std::move(name);
  c->style = cls->style;
  c->proc = cls->lpfnWndProc;
  c->window_extra = cls->cbWndExtra;
  c->instance = cls->hInstance;
  c->icon = cls->hIcon;
  c->icon_small = cls->hIconSm;
  c->cursor = cls->hCursor;
  c->background = cls->hbrBackground;
  // The class's extra bytes start as zeros.
  c->extra.assign(size_t(cls->cbClsExtra), 0);
  classes().push_back(c);
  return c->atom;
}

ATOM RegisterClassW(const WNDCLASSW* cls) {
  if (!cls) return winapi::fail(ERROR_INVALID_PARAMETER, ATOM(0));
  // Filling in cbSize lets the structure pass RegisterClassExW's size check, which also does the
  // remaining validation; the last member, the small icon, is null.
  WNDCLASSEXW ex{sizeof(WNDCLASSEXW), cls->style, cls->lpfnWndProc, cls->cbClsExtra, cls->cbWndExtra,
                 cls->hInstance, cls->hIcon, cls->hCursor, cls->hbrBackground, cls->lpszMenuName,
                 cls->lpszClassName, nullptr};
  return RegisterClassExW(&ex);
}

BOOL UnregisterClassW(LPCWSTR name, HINSTANCE) {
  window_guard guard(window_lock());
  if (!name) return winapi::fail(ERROR_CLASS_DOES_NOT_EXIST, FALSE);
  auto it = position_of(name);
  if (it == classes().end()) return winapi::fail(ERROR_CLASS_DOES_NOT_EXIST, FALSE);
  // The count of windows must be zero before the class leaves the list.
  if ((*it)->windows) return winapi::fail(ERROR_CLASS_HAS_WINDOWS, FALSE);
  // Drops only the list's reference to the class.
  classes().erase(it);
  return TRUE;
}

BOOL GetClassInfoExW(HINSTANCE instance, LPCWSTR name, LPWNDCLASSEXW out) {
  if (!out) return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  window_guard guard(window_lock());
  std::shared_ptr<window_class> c = find_class(name);
  if (!c) return winapi::fail(ERROR_CLASS_DOES_NOT_EXIST, FALSE);
  out->style = c->style;
  out->lpfnWndProc = c->proc;
  out->cbClsExtra = int(c->extra.size());
  out->cbWndExtra = c->window_extra;
  // The instance and the name handed back are the caller's own arguments, so lpszClassName does
  // not point into the class's storage and stays an atom if an atom was passed.
  out->hInstance = instance;
  out->hIcon = c->icon;
  out->hCursor = c->cursor;
  out->hbrBackground = c->background;
  out->lpszMenuName = nullptr;
  out->lpszClassName = name;
  out->hIconSm = c->icon_small;
  return TRUE;
}

int GetClassNameW(HWND hwnd, LPWSTR name, int size) {
  window_guard guard(window_lock());
  window* w = find_window_or_fail(hwnd);
  // Rejecting sizes below 1 keeps size - 1 from going negative and leaves room for the terminator.
  if (!w || !name || size <= 0) return 0;
  // A longer name is cut: 10 units into a buffer of 5 copies 4, adds the terminator and returns 4.
  int n = std::min<int>(int(w->cls->name.size()), size - 1);
  std::copy_n(w->cls->name.begin(), n, name);
  name[n] = 0;
  return n;
}
