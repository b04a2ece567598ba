// Children that end with this program, as the members of a job object that closes with the
// process do on Windows: each is tracked until it ends, and when the program exits, or a
// catchable signal ends it, each one still running gets SIGTERM and, if it has not ended after a
// short grace, SIGKILL. An end no program can catch (SIGKILL) leaves them running.
#pragma once

namespace winapi {

struct tracked_child;

// Tracks the child (never null); the first call sets up the ending: at exit, and on each signal
// that would end the program and is left to its default.
tracked_child* track_child(int pid);
// The child has ended and been waited for: no signal reaches its process id any more.
void forget_child(tracked_child* child);
// Waits on a thread of its own for the child to end, then forgets it: for a child whose own
// waiter (libuv's loop) no longer waits for it.
void wait_for_child_apart(tracked_child* child);
// True once the child has ended (a zombie that no one waited for yet included).
bool child_has_ended(const tracked_child* child);
// Sends the signal to the child: 0, or the errno value.
int signal_child(const tracked_child* child, int signal);

// Ends the tracked children of this process as its end does (SIGTERM, the grace, SIGKILL); only
// async-signal-safe calls.
void end_tracked_children();
// A signal handler: ends the tracked children, then the program as the signal does by default.
void end_children_then_default(int signal);

constexpr int children_grace_ms = 250;

}  // namespace winapi
