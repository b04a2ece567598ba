// The engine function table: the version word and the 185 slots in their fixed order, made
// once under the language's thread-safe static initialisation; slots 29, 30 and 157 to 160 are
// empty by design. The public header's layouts are checked here against the engine's own.
#include <cstddef>
#include <type_traits>

#include "api/atom_intern.h"
#include "api/element_content_entries.h"
#include "api/element_event_entries.h"
#include "api/element_geometry_entries.h"
#include "api/element_tree_entries.h"
#include "api/graphics_api.h"
#include "api/host_surface_entries.h"
#include "api/node_entries.h"
#include "api/passport.h"
#include "api/request_api.h"
#include "api/script_call_entries.h"
#include "api/trovex_api.h"
#include "api/value_entries.h"
#include "api/window_callback.h"
#include "api/window_entries.h"
#include "api/window_host_handlers.h"
#include "tool/value/value.h"

// Sizes must agree because values cross the interface in place: raise_behavior_event, for one,
// reads the data member of a host's record through as_value. The literal 16 also stops both types
// from growing together, which would still pass the first comparison while changing the layout
// hosts were built with.
static_assert(sizeof(trovex_value) == sizeof(tool::value) && sizeof(trovex_value) == 16);
static_assert(sizeof(trovex_passport) == sizeof(trovex::om::passport));
// Equal sizes alone would still pass if two fields of the same width changed places, so the
// position of lookup is pinned as well.
static_assert(offsetof(trovex_passport, lookup) == offsetof(trovex::om::passport, lookup));
// The engine walks a passport's properties as an array, as set_asset_property does with
// properties[i], so its stride has to match the host's. A difference of 8 bytes would leave entry
// 0 readable but put entry 3 24 bytes off.
static_assert(sizeof(trovex_property_def) == sizeof(trovex::om::property_def));
static_assert(offsetof(trovex_property_def, setter) == offsetof(trovex::om::property_def, setter));
// The same stride rule holds for the methods array, which set_asset_property scans before the
// properties so that a method's name refuses the write.
static_assert(sizeof(trovex_method_def) == sizeof(trovex::om::method_def));
// the engine calls a passport's functions through their C types
static_assert(std::is_same_v<trovex::om::property_getter::pointer, trovex_property_getter>);
// set_asset_property calls this one as p.setter(asset, &v) on a pointer the host supplied. A call
// through a function pointer of another type is undefined, so the types must be identical and not
// merely convertible.
static_assert(std::is_same_v<trovex::om::property_setter::pointer, trovex_property_setter>);
static_assert(std::is_same_v<trovex::om::method_function::pointer, trovex_method_function>);
static_assert(std::is_same_v<trovex::om::generic_getter::pointer, trovex_generic_getter>);
static_assert(std::is_same_v<trovex::om::generic_setter::pointer, trovex_generic_setter>);
static_assert(std::is_same_v<trovex::om::iteration_step::pointer, trovex_iteration_step>);
static_assert(std::is_same_v<trovex::om::member_lookup::pointer, trovex_member_lookup>);
// Checkpoints along the table: with the version word at index 0, slot n lies n pointer widths from
// the start, so slot 33 is at byte 264 where pointers have 8 bytes. A slot inserted or dropped
// ahead of a checkpoint moves it and stops the build. Two slots exchanged between checkpoints
// leave these offsets unchanged, so take care over the order there.
static_assert(offsetof(trovex_api, element_add_ref) == 33 * sizeof(void*));
static_assert(offsetof(trovex_api, window_debug_highlight) == 109 * sizeof(void*));
static_assert(offsetof(trovex_api, new_comment_node) == 128 * sizeof(void*));
static_assert(offsetof(trovex_api, window_post_host_notification) == 166 * sizeof(void*));
static_assert(offsetof(trovex_api, value_is_host_callable) == 156 * sizeof(void*));
// One version word and 185 slots make 186 words, or 1488 bytes with 8-byte pointers. Adding a slot
// at the end moves no checkpoint, so this is the line that notices it.
static_assert(sizeof(trovex_api) == 186 * sizeof(void*));

namespace trovex {

namespace {

// Held as uintptr_t so that it fills exactly one pointer-sized word and the slot numbers match the
// word offsets checked above.
constexpr uintptr_t api_version = 9;

// Fills slots 20, 23 and 172. Unlike an empty slot, which holds null, these can be called; they do
// no work and answer 0.
int32_t answer_zero() { return 0; }
// The callable filler for slots 107 and 108, answering 5 where the other filler answers 0.
int32_t answer_failed() { return 5; }

// Builds the table by value for get_api to keep. Each assignment goes by member name, so the order
// of the lines here has no effect on the slot numbers: those come from the member order in the
// public header. The compiler checks each function's type against its slot, but two functions of
// the same type put in each other's slots would compile.
trovex_api make_table() {
  // The empty braces zero every member, and that is what makes the slots left without an
  // assignment null. Without them those slots would hold indeterminate pointers.
  trovex_api t{};
  t.version = api_version;
  t.child_window_class = engine_api::child_window_class;
  t.version_part = engine_api::version_part;
  t.host_window_procedure = engine_api::host_window_procedure;
  t.handle_window_message = engine_api::handle_window_message;
  t.load_url = engine_api::load_url;
  t.load_html_bytes = engine_api::load_html_bytes;
  t.supply_loaded_data = engine_api::supply_loaded_data;
  t.supply_request_data = engine_api::supply_request_data;
  // The host's pointer must be null on entry: if it already holds something, the entry answers 0
  // and leaves it alone. An answer of 1 does not prove a factory was stored, so the host has to
  // look at the pointer too. The DirectWrite slot follows the same rule.
  t.get_direct2d_factory = engine_api::get_direct2d_factory;
  t.get_directwrite_factory = engine_api::get_directwrite_factory;
  t.replace_master_styles = engine_api::replace_master_styles;
  t.extend_master_styles = engine_api::extend_master_styles;
  t.set_window_styles = engine_api::set_window_styles;
  t.set_window_media_type = engine_api::set_window_media_type;
  t.set_window_media_variables = engine_api::set_window_media_variables;
  t.measure_content_width = engine_api::measure_content_width;
  t.measure_content_height = engine_api::measure_content_height;
  t.set_host_callback = engine_api::set_host_callback;
  t.flush_window_updates = engine_api::flush_window_updates;
  t.shared_stub_20 = answer_zero;
  t.set_engine_option = engine_api::set_engine_option;
  t.get_screen_resolution = engine_api::get_screen_resolution;
  t.shared_stub_23 = answer_zero;
  t.call_global_function = engine_api::call_global_function;
  t.evaluate_in_window = engine_api::evaluate_in_window;
  t.draw_to_host_target = engine_api::draw_to_host_target;
  t.graphics_capability_level = engine_api::graphics_capability_level;
  t.store_window_text = engine_api::store_window_text;
  t.create_window = engine_api::create_window;
  t.set_debug_sink = engine_api::set_debug_sink;
  t.element_add_ref = engine_api::element_add_ref;
  t.element_release = engine_api::element_release;
  t.window_root_element = engine_api::window_root_element;
  t.window_focus_element = engine_api::window_focus_element;
  t.element_at_point = engine_api::element_at_point;
  t.element_child_count = engine_api::element_child_count;
  t.element_child_at = engine_api::element_child_at;
  t.element_parent = engine_api::element_parent;
  t.element_serialize = engine_api::element_serialize;
  t.element_text_to_callback = engine_api::element_text_to_callback;
  t.element_replace_text = engine_api::element_replace_text;
  t.element_attribute_count = engine_api::element_attribute_count;
  t.element_attribute_name_at = engine_api::element_attribute_name_at;
  t.element_attribute_value_at = engine_api::element_attribute_value_at;
  t.element_attribute_value = engine_api::element_attribute_value;
  t.element_put_attribute = engine_api::element_put_attribute;
  t.element_remove_all_attributes = engine_api::element_remove_all_attributes;
  t.element_sibling_index = engine_api::element_sibling_index;
  t.element_tag_pointer = engine_api::element_tag_pointer;
  t.element_tag_to_callback = engine_api::element_tag_to_callback;
  t.element_computed_property = engine_api::element_computed_property;
  t.element_put_runtime_style = engine_api::element_put_runtime_style;
  t.element_box_rect = engine_api::element_box_rect;
  t.element_bring_into_view = engine_api::element_bring_into_view;
  t.element_restyle_relayout = engine_api::element_restyle_relayout;
  t.element_invalidate_rect = engine_api::element_invalidate_rect;
  t.element_capture_mouse = engine_api::element_capture_mouse;
  t.element_uncapture_mouse = engine_api::element_uncapture_mouse;
  t.element_host_window = engine_api::element_host_window;
  t.element_resolve_url = engine_api::element_resolve_url;
  // The narrow and wide slots are two instantiations of one template. The explicit argument picks
  // which one has its address taken, so a change to the template reaches both slots.
  t.element_query_all_a = engine_api::element_query_all<char>;
  t.element_query_all = engine_api::element_query_all<char16_t>;
  t.element_closest_a = engine_api::element_closest<char>;
  t.element_closest = engine_api::element_closest<char16_t>;
  t.element_put_html = engine_api::element_put_html;
  t.element_unique_id = engine_api::element_unique_id;
  t.window_element_by_unique_id = engine_api::window_element_by_unique_id;
  t.popup_near_element = engine_api::popup_near_element;
  t.popup_at_position = engine_api::popup_at_position;
  t.popup_close = engine_api::popup_close;
  t.element_state_bits = engine_api::element_state_bits;
  t.element_change_state_bits = engine_api::element_change_state_bits;
  t.new_element = engine_api::new_element;
  t.element_copy = engine_api::element_copy;
  t.element_insert_into = engine_api::element_insert_into;
  t.element_take_out = engine_api::element_take_out;
  t.element_destroy = engine_api::element_destroy;
  t.element_timer = engine_api::element_timer;
  t.element_remove_host_handler = engine_api::element_remove_host_handler;
  t.element_add_host_handler = engine_api::element_add_host_handler;
  t.window_add_host_handler = engine_api::window_add_host_handler;
  t.window_remove_host_handler = engine_api::window_remove_host_handler;
  // Clears handled first, then runs the event on the view's thread and waits. If that work never
  // ran it returns failed with handled still 0, so a host can tell this from an event nobody
  // handled, which gives ok and 0.
  t.element_dispatch_behavior_event = engine_api::element_dispatch_behavior_event;
  // Returns ok once the event is queued, with no word on whether a handler took it. The parts are
  // held through handles and copied into the event, so nothing depends on the caller's frame
  // afterwards.
  t.element_queue_behavior_event = engine_api::element_queue_behavior_event;
  t.element_behavior_method = engine_api::element_behavior_method;
  t.element_fetch_resource = engine_api::element_fetch_resource;
  t.element_send_http = engine_api::element_send_http;
  t.element_scroll_state = engine_api::element_scroll_state;
  t.element_scroll_to = engine_api::element_scroll_to;
  t.element_min_max_widths = engine_api::element_min_max_widths;
  t.element_height_for_width = engine_api::element_height_for_width;
  t.element_visible_to_root = engine_api::element_visible_to_root;
  t.element_enabled = engine_api::element_enabled;
  t.element_sort_children = engine_api::element_sort_children;
  t.element_exchange_places = engine_api::element_exchange_places;
  t.synthesize_input_event = engine_api::synthesize_input_event;
  t.element_script_method = engine_api::element_script_method;
  t.element_global_function = engine_api::element_global_function;
  t.element_evaluate = engine_api::element_evaluate;
  t.element_host_child_window = engine_api::element_host_child_window;
  t.element_control_kind = engine_api::element_control_kind;
  t.element_read_value = engine_api::element_read_value;
  t.element_write_value = engine_api::element_write_value;
  t.element_script_object = engine_api::element_script_object;
  t.shared_stub_107 = answer_failed;
  t.shared_stub_108 = answer_failed;
  t.window_debug_highlight = engine_api::window_debug_highlight;
  t.window_set_debug_highlight = engine_api::window_set_debug_highlight;
  t.node_add_ref = engine_api::node_add_ref;
  t.node_release = engine_api::node_release;
  t.node_of_element = engine_api::node_of_element;
  t.element_of_node = engine_api::element_of_node;
  t.node_first_child = engine_api::node_first_child;
  t.node_last_child = engine_api::node_last_child;
  t.node_next_sibling = engine_api::node_next_sibling;
  t.node_previous_sibling = engine_api::node_previous_sibling;
  t.node_parent_element = engine_api::node_parent_element;
  t.node_child_at = engine_api::node_child_at;
  t.node_child_count = engine_api::node_child_count;
  t.node_kind = engine_api::node_kind;
  t.node_text_to_callback = engine_api::node_text_to_callback;
  t.node_replace_text = engine_api::node_replace_text;
  t.node_insert_relative = engine_api::node_insert_relative;
  t.node_take_out = engine_api::node_take_out;
  t.new_text_node = engine_api::new_text_node;
  t.new_comment_node = engine_api::new_comment_node;
  t.value_reset_undefined = engine_api::value_reset_undefined;
  t.value_free = engine_api::value_free;
  t.value_equal = engine_api::value_equal;
  t.value_assign = engine_api::value_assign;
  t.value_detach_objects = engine_api::value_detach_objects;
  t.value_kind = engine_api::value_kind;
  t.value_text = engine_api::value_text;
  t.value_make_text = engine_api::value_make_text;
  t.value_int32 = engine_api::value_int32;
  t.value_make_int32 = engine_api::value_make_int32;
  t.value_int64 = engine_api::value_int64;
  t.value_make_int64 = engine_api::value_make_int64;
  t.value_double = engine_api::value_double;
  t.value_make_double = engine_api::value_make_double;
  t.value_bytes = engine_api::value_bytes;
  t.value_make_bytes = engine_api::value_make_bytes;
  t.value_item_count = engine_api::value_item_count;
  t.value_item_at = engine_api::value_item_at;
  t.value_put_item_at = engine_api::value_put_item_at;
  t.value_key_at = engine_api::value_key_at;
  t.value_for_each_pair = engine_api::value_for_each_pair;
  t.value_put_key = engine_api::value_put_key;
  t.value_lookup_key = engine_api::value_lookup_key;
  t.value_convert_to_text = engine_api::value_convert_to_text;
  t.value_parse_text = engine_api::value_parse_text;
  t.value_call = engine_api::value_call;
  t.value_make_host_callable = engine_api::value_make_host_callable;
  t.value_is_host_callable = engine_api::value_is_host_callable;
  t.archive_open = engine_api::archive_open;
  t.archive_find_entry = engine_api::archive_find_entry;
  t.archive_close = engine_api::archive_close;
  // With no target the record goes to all views, and a posted one is then queued with unique set;
  // with a target it is queued without. A target that is in no view gives not_shown. A sent event
  // answers ok even when its work did not run, with handled left at 0, where the dispatch slot
  // would return failed.
  t.raise_behavior_event = engine_api::raise_behavior_event;
  t.window_host_callback_param = engine_api::window_host_callback_param;
  // The slot holds the forwarding entry, not the function the runtime installs, so a table fetched
  // before set_atom_intern runs still reaches the function installed later.
  t.atom_intern = engine_api::atom_intern;
  // Atoms are 64 bits wide here but the runtime's are 32, so 0 and anything above UINT32_MAX, such
  // as 0x100000000, answer 0 without calling the receiver. The text passed to the receiver belongs
  // to a local string and must be copied if it is needed after the call.
  t.atom_name_to_callback = engine_api::atom_name_to_callback;
  t.window_post_host_notification = engine_api::window_post_host_notification;
  t.graphics_function_table = engine_api::graphics_function_table;
  t.request_function_table = engine_api::request_function_table;
  t.attach_to_swap_chain = engine_api::attach_to_swap_chain;
  t.draw_to_swap_chain = engine_api::draw_to_swap_chain;
  t.draw_to_surface = engine_api::draw_to_surface;
  t.shared_stub_172 = answer_zero;
  t.publish_global_object = engine_api::publish_global_object;
  t.element_behavior_object = engine_api::element_behavior_object;
  t.put_global_variable = engine_api::put_global_variable;
  t.read_global_variable = engine_api::read_global_variable;
  t.value_element = engine_api::value_element;
  t.value_make_handle = engine_api::value_make_handle;
  t.value_node = engine_api::value_node;
  // Two slots share this one function, so a change to value_make_handle shows through both.
  t.value_make_handle_again = engine_api::value_make_handle;
  t.withdraw_global_object = engine_api::withdraw_global_object;
  // The meaning of the two arguments depends on the kind. For kind 2, argument 3 with a list of
  // three texts starts the application with three arguments, a null text becoming an empty one.
  // For kind 4 the argument is the URL pointer and the list is the loader function. An unknown
  // kind answers 0, as does a start without an application.
  t.application_operation = engine_api::application_operation;
  t.window_operation = engine_api::window_operation;
  return t;
}

}  // namespace

// The first call builds the table, and callers arriving meanwhile wait for it. All callers then
// share the same constant object, which has static storage, so a host must not free it and may
// compare or keep the pointer.
const trovex_api* get_api() {
  static const trovex_api table = make_table();
  return &table;
}

}  // namespace trovex
