// Headless runs: a program that drives no tests shows its windows on the null display, where
// nobody sees them. Once the application has settled, every visible top-level window's image
// is written as velko-window-N.png (N counts from 1 in the order the windows first appeared)
// into VELKO_SNAPSHOTS (the working folder by default), and each window gets WM_CLOSE, so the
// run ends as a user's close would; an application that shows no window at all has its
// hidden windows closed instead. VELKO_INPUT names a script of input (input_script.h) played
// first, once the application has settled after showing its first window.
#pragma once

#include "windef.h"

namespace winapi::display {

// Tests drive their windows themselves: the testing API turns headless runs off at start-up.
void disable_headless_runs();

// From the null display: a top-level window appeared or changed, or presented new pixels.
void headless_window_changed(HWND window);
void headless_window_presented();

}  // namespace winapi::display
