// html::registry_lock: the one re-entrant critical section of the tag, attribute, CSS property
// and character-mark registries (and of the master style sheet). Every registry operation
// holds it for its whole run and calls nothing outside the registry meanwhile. When both it
// and tool::global_lock are needed, tool::global_lock is taken first: the registries never
// take tool::global_lock themselves.
#pragma once

namespace tool {
class mutex;
}

namespace html {

tool::mutex& registry_lock();

}  // namespace html
