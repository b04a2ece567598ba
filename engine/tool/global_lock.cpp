#include "tool/global_lock.h"

#include "tool/startup_objects.h"

namespace tool {

mutex& global_lock() { return startup::global_lock_object.get(); }

}  // namespace tool
