// The view whose work is in progress on the calling thread: diagnostics and callbacks find
// "their" view through it. A scope makes a view current for a piece of work and puts the
// previous one back at its end; scopes nest.
#pragma once

#include <cstdint>

#include "html/view/view.h"
#include "tool/resource.h"

namespace html {

// The thread-local slot, allocated by the start-up registrations.
uint32_t current_view_slot();
// The calling thread's current view, or null.
view* current_view();

class current_view_scope {
public:
  explicit current_view_scope(view* v);
  ~current_view_scope();
  current_view_scope(const current_view_scope&) = delete;
  current_view_scope& operator=(const current_view_scope&) = delete;

private:
  tool::handle<view> view_;
  tool::handle<view> previous_;
};

}  // namespace html
