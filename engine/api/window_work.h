// How the window entries carry their work to the window's thread: the work runs there and its
// answer comes back only when it ran for this caller; a caller that gave up the wait answers
// the entry's initial value, so no entry reports success for work that did not run.
#pragma once

#include <cstdint>
#include <utility>

#include "html/view/view.h"

namespace engine_api {

template <class F>
int32_t run_window_work(html::view* v, int32_t given_up, F&& work) {
  int32_t answer = given_up;
  return v->run_on_ui_thread(std::forward<F>(work), answer) ? answer : given_up;
}

}  // namespace engine_api
