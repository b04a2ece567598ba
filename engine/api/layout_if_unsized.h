// A layout step the element entries share.
#pragma once

namespace html {
class element;
class view;
}  // namespace html

namespace engine_api {

// Lays the element out at once (its chain of containing blocks from the top down) when its
// content width or height is still 0.
void layout_if_unsized(html::element* e, html::view* v);

}  // namespace engine_api
