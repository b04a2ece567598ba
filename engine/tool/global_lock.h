// tool::global_lock: the one process-wide critical section that guards the first-use creation
// of shared objects (the library cache, the current language, the name registries, the master
// style sheet, the built-in archive ...). Built by the start-up registrations.
#pragma once

namespace tool {

class mutex;
mutex& global_lock();

}  // namespace tool
