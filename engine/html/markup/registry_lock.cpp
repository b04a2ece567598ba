// The registries' lock is one of the objects the start-up registrations build; this reaches it.
#include "html/markup/registry_lock.h"

#include "html/markup/registry_objects.h"

namespace html {

tool::mutex& registry_lock() { return registry_objects::lock.get(); }

}  // namespace html
