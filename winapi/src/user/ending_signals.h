// How a program is asked to end from outside: SIGINT, SIGTERM and SIGHUP, once its first
// top-level window exists. The first asks its top-level windows to close as a user's close
// would (WM_CLOSE to the visible ones, to every one when none is visible), so that an
// application may still ask; a second ends the message loops of the main thread and of the
// threads with top-level windows at once (WM_QUIT with 128 + the signal's number); a third ends
// the process as the signal does, once the children that end with it have ended. Programs on
// the testing API keep the signals' own meaning.
#pragma once

namespace winapi::user {

// From a top-level window's creation: watches the signals from then on (once per process).
void watch_ending_signals();
// The testing API's: the signals stay as they are.
void leave_ending_signals_alone();

}  // namespace winapi::user
