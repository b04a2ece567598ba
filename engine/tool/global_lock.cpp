// The process-wide lock lives among the objects the start-up registrations build; this reaches it.
#include "tool/global_lock.h"

#include "tool/startup_objects.h"

namespace tool {

mutex& global_lock() { return startup::global_lock_object.get(); }

}  // namespace tool
