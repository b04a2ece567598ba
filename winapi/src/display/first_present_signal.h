// Tells a benchmark when the first picture is up: with VELKO_PRESENTED_FD=N in the environment
// the null display writes one byte ("p") to file descriptor N at the first frame presented in
// a top-level window and closes it. A benchmark that spawns a program with the write end of a
// pipe as N times start-up to the first presented frame by reading the other end; EOF without
// the byte means the program ended before presenting anything.
// A page whose parts come later (a component that renders after the first frame) is complete
// only once they show: with VELKO_PRESENTED_PIXEL="X,Y,RRGGBB" as well, the byte waits for the
// first frame in which the window's client pixel at (X, Y) has that colour (hexadecimal red,
// green and blue), which the benchmark's page draws there once it is whole; several pixels
// joined by ';' (at most 8) wait for a frame that shows them all, as a page of frames is
// whole once each frame shows its document.
#pragma once

#include "windef.h"

namespace winapi::display {

// The window presented a frame.
void signal_first_present(HWND window);

}  // namespace winapi::display
