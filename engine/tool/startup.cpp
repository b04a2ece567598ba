// The start-up registrations in their order, run by one global that is initialised before
// every other global of the program (init_priority 101) and destroyed after them.
#include "tool/startup.h"

#include <processthreadsapi.h>

#include <iterator>

#include "api/global_loader_hook.h"
#include "api/handle_registry.h"
#include "gool/cursor.h"
#include "gool/image_caches.h"
#include "html/behaviors/lottie_library.h"
#include "html/behaviors/paper_sizes.h"
#include "html/css/master_style_sheet.h"
#include "html/style/none_keyword.h"
#include "html/dom/dom_objects.h"
#include "html/markup/user_agent.h"
#include "html/markup/name_registries.h"
#include "html/net/internet_session.h"
#include "html/view/current_view.h"
#include "platform/windows/application.h"
#include "platform/windows/backend_choice.h"
#include "platform/windows/d2d/system_functions.h"
#include "platform/windows/system_functions.h"
#include "html/view/view_registry.h"
#include "html/dom/state_names.h"
// per-tag default styles
#include "html/markup/tags.h"
#include "html/style/tag_default_styles.h"
#include "tool/async/thread_slot.h"
#include "tool/eval/names.h"
#include "tool/startup_objects.h"
#include "xdomjs/modules/debug_module.h"
#include "xdomjs/modules/env_module.h"
#include "xdomjs/modules/path_module.h"
#include "xdomjs/modules/process_module.h"
#include "xdomjs/modules/url_module.h"
#include "xdomjs/runtime/init_script.h"
#include "xdomjs/runtime/node_iterator.h"
#include "xdomjs/modules/window_members.h"
#include "xdomjs/runtime/trovex_module.h"
// The cached element layer.
#include "html/paint/cached_layer.h"
#include "html/paint/svg_image.h"
#include "gool/svg_reader.h"
// The animators of style changes.
#include "html/paint/css_animators.h"

namespace tool::startup {

constinit slot<array<value>> runner_arguments;
constinit slot<system_functions::known_folder_path_proxy> known_folder_path_function;
constinit slot<mutex> global_lock_object;
constinit slot<system_functions::locale_name_to_lcid_proxy> locale_name_to_lcid_function;
constinit slot<system_functions::computer_name_ex_proxy> computer_name_ex_function;
constinit slot<language_and_country> current_language_object;
constinit slot<system_functions::final_path_name_proxy> final_path_name_function;
constinit slot<name_tree> attribute_names_object;
constinit slot<eval::name_pool> css_script_names;

namespace {

// One line per registration, in the order the objects must exist.
const registration table[] = {
    {"runner argument list", [] { runner_arguments.build(); }, [] { runner_arguments.release(); }},
    {"SHGetKnownFolderPath", [] { known_folder_path_function.build("shell32.dll", "SHGetKnownFolderPath"); },
     [] { known_folder_path_function.release(); }},
    {"global lock", [] { global_lock_object.build(); }, [] { global_lock_object.release(); }},
    {"LocaleNameToLCID", [] { locale_name_to_lcid_function.build("kernel32.dll", "LocaleNameToLCID"); },
     [] { locale_name_to_lcid_function.release(); }},
    {"GetComputerNameExW", [] { computer_name_ex_function.build("kernel32.dll", "GetComputerNameExW"); },
     [] { computer_name_ex_function.release(); }},
    {"current language and country", [] { current_language_object.build(); }, [] { current_language_object.release(); }},
    {"GetFinalPathNameByHandleW",
     [] { final_path_name_function.build("kernel32.dll", "GetFinalPathNameByHandleW"); },
     [] { final_path_name_function.release(); }},
    {"dispatcher thread slot", [] { async::dispatcher_slot(); }, [] { TlsFree(async::dispatcher_slot()); }},
    {"attribute-name registry", [] { attribute_names_object.build(); }, [] { attribute_names_object.release(); }},
    // markup and view
    {"current view thread slot", [] { html::current_view_slot(); }, [] { TlsFree(html::current_view_slot()); }},
    // views
    {"view registry and its lock", html::build_view_registry, html::release_view_registry},
    {"placeholder style", html::dom_objects::build_placeholder_style, html::dom_objects::release_placeholder_style},
    {"default layout data", html::dom_objects::build_default_layout_data,
     html::dom_objects::release_default_layout_data},
    // requests
    {"user-agent text", html::build_user_agent_text, html::release_user_agent_text},
    {"global loader hook", engine_api::build_global_loader_hook, engine_api::release_global_loader_hook},
    {"tag, CSS property and character-mark registries", html::build_registry_objects, html::release_registry_objects},
    // per-tag default styles: built when the registries are filled, dropped before they go
    {"per-tag default style builder", [] { html::set_tag_styles_builder(html::build_default_tag_styles); },
     html::release_tag_default_styles},
    {"state and pseudo-class names", html::build_pseudo_class_names, html::release_pseudo_class_names},
    {"default element", html::dom_objects::build_default_element, html::dom_objects::release_default_element},
    {"CSS script name table", eval::build_name_table, eval::release_name_table},
    // computed style: the "none" constants and the cursor a declared "inherit" stores
    {"none keyword constants", html::build_none_keywords, html::release_none_keywords},
    {"default cursor", gool::cursor::build_inherit_marker, gool::cursor::release_inherit_marker},
    // network loaders
    {"WinINet root handle", [] {}, http::close_shared_internet_handle},
    // scripts: the text every new document context runs first (engine option 13)
    {"script initialisation text", qjs::build_init_script, qjs::release_init_script},
    // scripts: the constants of the "Window" class
    {"window constants", qjs::build_window_constants, qjs::release_window_constants},
    // scripts: the "NodeFilter" constants
    {"node-filter constants", qjs::build_node_filter_constants, qjs::release_node_filter_constants},
    // scripts: the export table of "@url"
    {"URL script module exports", qjs::build_url_module_exports, qjs::release_url_module_exports},
    // scripts: the export tables of the built-in modules, which every context shares
    {"environment script module exports", qjs::env::build_env_exports, qjs::env::release_env_exports},
    {"process script module exports", qjs::process::build_process_exports, qjs::process::release_process_exports},
    {"engine script module exports", qjs::build_trovex_exports, qjs::release_trovex_exports},
    {"path script module exports", qjs::path::build_path_exports, qjs::path::release_path_exports},
    {"debug script module exports", qjs::debug::build_debug_exports, qjs::debug::release_debug_exports},
    // Style sheets: the master document is made on first use and let go of first at exit.
    {"master style document", [] {}, html::release_builtin_master},
    // The window layer and the graphics back ends.
    {"window layer functions and thread slot", mswin::system_functions::build, mswin::system_functions::release},
    {"API handle table and its lock", trovex::build_handle_registry, trovex::release_handle_registry},
    {"OS version code and default graphics layer", mswin::build_graphics_layer, [] {}},
    {"application lock",
     [] {
       mswin::build_application_lock();
       mswin::install_application_source();
     },
     [] {
       gool::application::set_source(nullptr);
       mswin::release_application_lock();
     }},
    // printing: the named sizes a pager's "page-size" takes
    {"paper sizes", html::behavior::build_paper_sizes, html::behavior::release_paper_sizes},
    // the Lottie renderer fills its composition tables itself when it opens; its model cache
    // would keep every animation loaded for the process's life
    {"Lottie renderer model cache", [] { html::behavior::lottie_library::set_model_cache_size(0); }, [] {}},
    {"Direct2D and printing functions", d2d::system_functions::build, d2d::system_functions::release},
    // painting: the named icon table and the stock glyph images
    {"image caches", gool::build_image_caches, gool::release_image_caches},
    // painting: the cached element layer ("layer: force")
    {"cached element layer",
     [] { html::set_cached_layer_painter(&html::element_layer_painter()); },
     [] { html::set_cached_layer_painter(nullptr); }},
    // images: SVG files parsed into documents of their own
    {"SVG image parser", [] { gool::set_svg_image_parser(html::svg_image_parse); },
     [] { gool::set_svg_image_parser(nullptr); }},
    // animation: transitions, keyframes and effects that style changes start
    {"animator factory", [] { html::install_animator_factory(&html::css_animators()); },
     [] { html::install_animator_factory(nullptr); }},
};

struct sequence {
  sequence() { build_all(table, std::size(table)); }
  ~sequence() { release_all(table, std::size(table)); }
};

__attribute__((init_priority(101))) sequence process_sequence;

}  // namespace

// Named by the engine's link options, so that every program links the start-up sequence
// even when nothing else it uses lives in this file.
extern "C" const int velko_startup_sequence = 1;

const registration* registrations(size_t& count) {
  count = std::size(table);
  return table;
}

void build_all(const registration* registrations, size_t count) {
  for (size_t i = 0; i < count; ++i) registrations[i].build();
}

void release_all(const registration* registrations, size_t count) {
  for (size_t i = count; i-- > 0;) registrations[i].release();
}

}  // namespace tool::startup
