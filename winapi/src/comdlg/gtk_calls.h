// The GTK 3, GLib and GObject functions of the desktop's file chooser, bound when the first
// dialog is shown with a display: a program that shows none never loads GTK.
#pragma once

#define G_DISABLE_CAST_CHECKS
#include <gtk/gtk.h>

#include "loader/lazy_library.h"

namespace winapi::comdlg {

#define VELKO_GTK_CALLS(X)                                                                                        \
  X(gtk_init_check) X(gtk_file_chooser_native_new) X(gtk_native_dialog_run) X(gtk_file_chooser_set_select_multiple) \
  X(gtk_file_chooser_set_do_overwrite_confirmation) X(gtk_file_chooser_set_current_folder)                          \
  X(gtk_file_chooser_set_current_name) X(gtk_file_chooser_set_filename) X(gtk_file_chooser_get_filenames)          \
  X(gtk_file_chooser_add_filter) X(gtk_file_filter_new) X(gtk_file_filter_set_name) X(gtk_file_filter_add_pattern) \
  X(gtk_events_pending) X(gtk_main_iteration)
#define VELKO_CHOOSER_GLIB_CALLS(X) X(g_free) X(g_slist_free)
#define VELKO_CHOOSER_GOBJECT_CALLS(X) X(g_object_unref)

VELKO_GTK_CALLS(VELKO_LAZY_POINTER)
VELKO_CHOOSER_GLIB_CALLS(VELKO_LAZY_POINTER)
VELKO_CHOOSER_GOBJECT_CALLS(VELKO_LAZY_POINTER)

// Binds the three libraries once; false when one of them or a function is missing.
bool gtk_loaded();

}  // namespace winapi::comdlg
