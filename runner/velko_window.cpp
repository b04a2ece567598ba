/*
 * Picks the creation flags for the base window, adding the debug flag on request, and answers the
 * namespace's passport as its class definition.
 */
#include "runner/velko_window.h"

#include "runner/script_namespace.h"

namespace trovex {

velko::velko(bool debug)
    : window(TROVEX_WINDOW_CAPTION | TROVEX_WINDOW_RESIZABLE | TROVEX_WINDOW_SYSMENU | TROVEX_WINDOW_MAIN |
             (debug ? TROVEX_WINDOW_DEBUG : 0)) {}

om::passport* velko::asset_class_def() {
  return reinterpret_cast<om::passport*>(const_cast<trovex_passport*>(velko_namespace::class_definition()));
}

}  // namespace trovex
