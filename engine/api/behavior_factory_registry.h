// The process's factory slots of behavior libraries: one per library name (letter case
// counts), filled at most once, by the library's initialisation when the name is first met. A
// library that loaded and initialised stays loaded.
#pragma once

#include "api/trovex_api.h"
#include "tool/text/string.h"

namespace engine_api {

// Fills the slot of a library that loads from the path and exports the initialisation.
using behavior_library_loader = void (*)(const tool::ustring& path, trovex_behavior_factory* slot);

// The library's slot; a name met for the first time is registered and the loader called once
// with the path before the slot is answered.
trovex_behavior_factory* factory_slot_for(tool::chars library, const tool::ustring& path,
                                          behavior_library_loader loader);
// Loads with the system loader and calls "TrovexBehaviorFactoryInit" with the function table
// and the slot; a library without it is unloaded again.
void load_behavior_library(const tool::ustring& path, trovex_behavior_factory* slot);

}  // namespace engine_api
