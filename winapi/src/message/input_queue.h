// Input in the thread queues: queueing an event to the thread that receives it, and taking
// input messages at retrieval, cooking raw events on the way.
#pragma once

#include "message/input_event.h"
#include "message/message_filter.h"

namespace winapi::user {

struct thread_queue;

// Mouse input goes to the thread of the window holding the capture or under the cursor, key
// input to the thread of the foreground window; input nobody receives is dropped, and so is
// input beyond what a queue holds. A move following a move still waiting replaces it.
void queue_input(input_event e);
// Passes a raw event on to another thread's queue.
void queue_input_to(thread_queue& q, input_event e);

// The first input message passing the filter. Removing it runs what retrieval does for it
// (the key state, mouse activation, WM_SETCURSOR); an input message eaten on the way is
// skipped. `extra` receives the event's extra information.
bool take_input(thread_queue& q, const message_filter& f, bool remove, MSG& out, LPARAM& extra);

// Under q.lock: whether the first input event has waited behind enough posted messages that
// arrived after it to go first now.
bool input_goes_first(const thread_queue& q);
// Under q.lock: a posted message was taken.
void note_posted_taken(thread_queue& q);

}  // namespace winapi::user
