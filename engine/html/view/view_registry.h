// The process's registry of views by window handle: an array of strong view handles indexed by
// a hash table on the handle, under one lock. Walkers copy the array under the lock and call
// the views after leaving it, so the lock is never held while a view takes its own.
#pragma once

#include <windef.h>

#include "tool/containers/array.h"
#include "tool/resource.h"

namespace html {

class view;
class event_behavior;

// Registration 10 of the start-up sequence: the registry, its lock, and the dispatchers' wake
// hook that pumps a view's thread through its root view.
void build_view_registry();
void release_view_registry();

// Registers the view under the window handle, replacing the view registered there before.
void attach_hwnd(view* v, HWND hwnd);
// Forgets the handle; the views registered after it keep being found. An unknown handle
// changes nothing.
void detach_hwnd(HWND hwnd);
// The view registered under the handle when it belongs to the calling thread, without a
// reference: it stays registered until this thread handles its window's destruction, so it
// serves the caller until the caller runs messages or scripts. Null for any other handle.
// Repeated asks for the same handle take no lock while the registry is unchanged.
view* view_on_calling_thread(HWND hwnd);
// The registered views, most recent last.
tool::array<tool::handle<view>> registered_views();
// Those of them that belong to the calling thread, chosen under the lock: a thread that wants
// only its own views never holds another thread's, whose last reference it could otherwise
// drop (destroying that view on the wrong thread).
tool::array<tool::handle<view>> calling_thread_views();

// Queues a copy of the event to every registered view, from any thread; with unique set an
// equal event already waiting in a view is dropped first (view_broadcast.cpp).
void post_event_to_all_views(const event_behavior& e, bool unique);
// Sends the event to the registered views in registry order until one handles it, each on its
// own thread; whether one did. A view of another thread handles a copy while this thread waits,
// and one whose thread does not answer within remote_send_timeout_ms counts as not handling it.
constexpr unsigned remote_send_timeout_ms = 5000;
bool send_event_to_all_views(event_behavior& e);

// Destroys the windows of the views whose parent is v; the second leaves out those detached
// from their owner.
void destroy_child_views(view* v);
void destroy_unpinned_child_views(view* v);

}  // namespace html
