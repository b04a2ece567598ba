// The script runtime's step in the message loop's idle time.
#pragma once

namespace tool::async {
class dispatch;
}

namespace qjs {

// Runs the thread's dispatcher once, then at most 10 pending promise jobs; a failing job is
// reported through its context's console.reportException.
void idle_pump();
// The same with the thread's dispatcher already at hand (a view's), which saves finding it in
// the thread's slot before every script timer.
void idle_pump(tool::async::dispatch& thread_dispatcher);

}  // namespace qjs
