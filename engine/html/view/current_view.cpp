#include "html/view/current_view.h"

#include <processthreadsapi.h>

#include <cstdio>
#include <cstdlib>

namespace html {

namespace {

[[noreturn]] void slot_failed() {
  std::fputs("view: the current-view slot cannot be set\n", stderr);
  std::abort();
}

void store(view* v) {
  if (!TlsSetValue(current_view_slot(), v)) slot_failed();
}

}  // namespace

uint32_t current_view_slot() {
  static const DWORD slot = [] {
    DWORD s = TlsAlloc();
    if (s == TLS_OUT_OF_INDEXES) slot_failed();
    return s;
  }();
  return slot;
}

view* current_view() { return static_cast<view*>(TlsGetValue(current_view_slot())); }

current_view_scope::current_view_scope(view* v) : view_(v), previous_(current_view()) { store(v); }

current_view_scope::~current_view_scope() {
  // A previous view held only by this scope is being destroyed: it must not become current.
  view* back = previous_ && previous_->get_ref_count() >= 2 ? previous_.ptr() : nullptr;
  store(back);
}

}  // namespace html
