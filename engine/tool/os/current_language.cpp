// The current-language record is built by the start-up registrations; this reaches it.
#include "tool/os/current_language.h"

#include "tool/startup_objects.h"

namespace tool {

language_and_country& current_language_storage() { return startup::current_language_object.get(); }

}  // namespace tool
