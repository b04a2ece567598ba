// The application's list of live bitmaps: a circular doubly linked list through the bitmaps themselves,
// anchored at its first member, under one lock because bitmaps come and go on any thread.
// The lock is recursive, so a bitmap released while the list is walked can leave it.
#include "gool/application.h"
#include "gool/bitmap.h"
#include "tool/lock.h"

namespace gool {

namespace {

struct anchor {
  tool::mutex lock;
  bitmap* first = nullptr;
  size_t count = 0;
};

// Made on first use and never destroyed, so bitmaps that outlive static destruction can
// still leave.
anchor& the_anchor() {
  static anchor* a = new anchor;
  return *a;
}

}  // namespace

void application::enter_bitmap(bitmap* b) {
  anchor& a = the_anchor();
  tool::auto_lock guard(a.lock);
  if (b->registry_next) return;
  if (!a.first) {
    b->registry_prev = b->registry_next = b;
    a.first = b;
  } else {
    bitmap* last = a.first->registry_prev;
    b->registry_prev = last;
    b->registry_next = a.first;
    last->registry_next = b;
    a.first->registry_prev = b;
  }
  ++a.count;
}

void application::leave_bitmap(bitmap* b) {
  anchor& a = the_anchor();
  tool::auto_lock guard(a.lock);
  if (!b->registry_next) return;
  if (b->registry_next == b) {
    a.first = nullptr;
  } else {
    b->registry_prev->registry_next = b->registry_next;
    b->registry_next->registry_prev = b->registry_prev;
    if (a.first == b) a.first = b->registry_next;
  }
  b->registry_prev = b->registry_next = nullptr;
  --a.count;
}

bool application::lists_bitmap(const bitmap* b) {
  anchor& a = the_anchor();
  tool::auto_lock guard(a.lock);
  return b->registry_next != nullptr;
}

size_t application::bitmap_count() {
  anchor& a = the_anchor();
  tool::auto_lock guard(a.lock);
  return a.count;
}

void application::drop_bitmap_caches() {
  anchor& a = the_anchor();
  tool::auto_lock guard(a.lock);
  // Dropping a bitmap's caches may release other bitmaps (its mirrored copy), which leave the
  // list; the current one stays, so its successor is read only after its drop.
  size_t visited = 0, limit = a.count;
  for (bitmap* b = a.first; b && visited < limit; ++visited) {
    b->drop_caches();
    b = b->registry_next;
    if (b == a.first) break;
  }
}

}  // namespace gool
