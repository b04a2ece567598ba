// The GLib, GObject, ATK and ATK bridge functions of the accessibility bridge, bound when the
// bridge starts: a program without an accessibility bus loads none of these libraries.
#pragma once

#define G_DISABLE_CAST_CHECKS
#include <atk-bridge.h>
#include <atk/atk.h>

#include "loader/lazy_library.h"

namespace winapi::atspi {

#define VELKO_GLIB_CALLS(X) X(g_main_loop_new) X(g_main_loop_run) X(g_idle_add) X(g_strdup)
#define VELKO_GOBJECT_CALLS(X)                                                                                  \
  X(g_type_register_static) X(g_type_add_interface_static) X(g_type_class_peek_parent) X(g_type_class_ref)      \
  X(g_object_new) X(g_object_ref) X(g_object_unref) X(g_signal_emit_by_name)
#define VELKO_ATK_CALLS(X)                                                                                      \
  X(atk_object_get_type) X(atk_component_get_type) X(atk_action_get_type) X(atk_text_get_type)                  \
  X(atk_util_get_type) X(atk_object_initialize) X(atk_state_set_new) X(atk_state_set_add_state)                 \
  X(atk_object_notify_state_change) X(atk_object_get_n_accessible_children) X(atk_object_ref_accessible_child)
#define VELKO_ATK_BRIDGE_CALLS(X) X(atk_bridge_adaptor_init)

VELKO_GLIB_CALLS(VELKO_LAZY_POINTER)
VELKO_GOBJECT_CALLS(VELKO_LAZY_POINTER)
VELKO_ATK_CALLS(VELKO_LAZY_POINTER)
VELKO_ATK_BRIDGE_CALLS(VELKO_LAZY_POINTER)

// Binds the four libraries once; false when one of them or a function is missing.
bool atk_loaded();

}  // namespace winapi::atspi
