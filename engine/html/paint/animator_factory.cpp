// The process-wide animator factory slot.
#include "html/paint/animator_factory.h"

#include <atomic>

namespace html {

namespace {
// The slot does not own the factory: whoever installs one has to keep it alive while it can still
// be used.
std::atomic<animator_factory*> animator_factory_slot{nullptr};
}

// Acquire pairs with the release below, so a thread that sees the pointer also sees the factory
// fully built.
animator_factory* installed_animator_factory() { return animator_factory_slot.load(std::memory_order_acquire); }
void install_animator_factory(animator_factory* f) { animator_factory_slot.store(f, std::memory_order_release); }

}  // namespace html
