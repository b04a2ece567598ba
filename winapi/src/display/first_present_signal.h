// Tells a benchmark when the first picture is up: with VELKO_PRESENTED_FD=N in the environment
// the null display writes one byte ("p") to file descriptor N at the first frame presented in
// a top-level window and closes it. A benchmark that spawns a program with the write end of a
// pipe as N times start-up to the first presented frame by reading the other end; EOF without
// the byte means the program ended before presenting anything.
#pragma once

namespace winapi::display {

void signal_first_present();

}  // namespace winapi::display
