// How accessibility sees an element: its MSAA role and state in the two variants (the MSAA
// objects' own, and the UI Automation legacy provider's), and the window of an element that
// hosts a child window.
#pragma once

#include <windows.h>

namespace html {
class element;
class view;
}  // namespace html

namespace mswin {

// The table variant: the MSAA objects (first), the UI Automation legacy provider (second).
enum class accessible_tables { msaa, legacy };

LONG accessible_role(html::view* v, html::element* e, accessible_tables which);
LONG accessible_state(html::view* v, html::element* e, accessible_tables which);
// The child window an element hosts (a popup of window kind 4), else null.
HWND hosted_child_window(html::view* v, html::element* e);
// From the element up, the first control type that is a list (8, 9) or a tree view (41);
// 0 when there is none.
int nearest_control_type(html::element* e);

}  // namespace mswin
