// NotifyWinEvent: the record (its last 10,000 events) and the listeners.
#include "oleacc/win_events.h"

#include <map>
#include <mutex>

#include "winuser.h"

namespace winapi::oleacc {

namespace {

// Records window events in a bounded list and passes each one to the registered listeners.
// NotifyWinEvent stores the event and copies the listeners under the lock, then calls them on its
// own thread after releasing it. A listener can therefore read the record or stop itself without
// deadlock, but one removed during a delivery may still receive that event.
constexpr size_t events_kept = 10000;

struct event_store {
  std::mutex lock;
  std::vector<win_event> events;
  std::map<int, std::function<void(const win_event&)>> listeners;
  int next = 1;
};

event_store& store() {
  static auto* s = new event_store;  // events may come until the process ends
  return *s;
}

}  // namespace

std::vector<win_event> win_events() {
  std::lock_guard<std::mutex> guard(store().lock);
  return store().events;
}

void clear_win_events() {
  std::lock_guard<std::mutex> guard(store().lock);
  store().events.clear();
}

int listen_to_win_events(std::function<void(const win_event&)> listener) {
  std::lock_guard<std::mutex> guard(store().lock);
  // Ids count up from 1 and are not handed out again on removal, so an old id does not remove a
  // newer listener.
  int id = store().next++;
  store().listeners[id] = std::move(listener);
  return id;
}

void stop_listening_to_win_events(int listener) {
  std::lock_guard<std::mutex> guard(store().lock);
  store().listeners.erase(listener);
}

}  // namespace winapi::oleacc

void NotifyWinEvent(DWORD event, HWND hwnd, LONG object_id, LONG child_id) {
  using namespace winapi::oleacc;
  win_event e{event, hwnd, object_id, child_id};
  std::vector<std::function<void(const win_event&)>> listeners;
  {
    std::lock_guard<std::mutex> guard(store().lock);
    // Drops the oldest event to make room, keeping the list in order of arrival.
    if (store().events.size() >= events_kept) store().events.erase(store().events.begin());
    store().events.push_back(e);
    for (auto& [id, l] : store().listeners) listeners.push_back(l);
  }
  for (auto& l : listeners) l(e);
}
