// The script runtime's step in the message loop's idle time.
#pragma once

namespace qjs {

// Runs the thread's dispatcher once, then at most 10 pending promise jobs; a failing job is
// reported through its context's console.reportException.
void idle_pump();

}  // namespace qjs
