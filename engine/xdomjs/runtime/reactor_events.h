// The behavior events of the reactor: 241 mounts a reactor element once its document is ready,
// 242 re-renders a component element, 243 offers a script error to the component elements on
// its way up.
#pragma once

#include <cstdint>

namespace html {
class element;
class view;
}  // namespace html

namespace qjs {

constexpr int reactor_event_mount = 241;
constexpr int reactor_event_rerender = 242;
constexpr int reactor_event_did_catch = 243;

// Posts 242 to the element alone (it does not bubble), with the element as its source; reason 0
// comes from componentUpdate, 1 from a signal.
void post_rerender(html::view* v, html::element* e, int64_t reason);

}  // namespace qjs
