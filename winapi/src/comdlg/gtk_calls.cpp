// Binding GTK 3 with GLib and GObject on the first dialog shown with a display.
#include "comdlg/gtk_calls.h"

#include <iterator>
#include <mutex>

namespace winapi::comdlg {

bool gtk_loaded() {
  static std::once_flag once;
  static bool loaded = false;
  std::call_once(once, [] {
    const loader::lazy_symbol glib[] = {VELKO_CHOOSER_GLIB_CALLS(VELKO_LAZY_ENTRY)};
    const loader::lazy_symbol gobject[] = {VELKO_CHOOSER_GOBJECT_CALLS(VELKO_LAZY_ENTRY)};
    const loader::lazy_symbol gtk[] = {VELKO_GTK_CALLS(VELKO_LAZY_ENTRY)};
    loaded = loader::bind_library(VELKO_GLIB_LIBRARY, glib, std::size(glib)) &&
             loader::bind_library(VELKO_GOBJECT_LIBRARY, gobject, std::size(gobject)) &&
             loader::bind_library(VELKO_GTK_LIBRARY, gtk, std::size(gtk));
  });
  return loaded;
}

}  // namespace winapi::comdlg
