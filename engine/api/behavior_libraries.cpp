// The process's registry of behavior libraries and the creation of their behaviors. The
// registry's lock is held while a library loads, so that a second thread asking for it waits
// for its factory instead of finding an empty slot; a library's initialisation that asks for
// another library's slot takes it again.
#include "api/behavior_libraries.h"

#include <map>
#include <mutex>
#include <string>

#include "api/behavior_factory_registry.h"
#include "api/entry_frame.h"
#include "api/ext_ctl.h"
#include "api/native_library_origin.h"
#include "html/dom/document.h"
#include "libloaderapi.h"

namespace engine_api {

namespace {

struct library_registry {
  std::recursive_mutex lock;
  // A map's entries never move: the slots it answers stay valid.
  std::map<std::string, trovex_behavior_factory> slots;
};

library_registry& libraries() {
  static library_registry* registry = new library_registry();
  return *registry;
}

tool::string document_url_of(html::element* e) {
  html::document* d = e->get_owner_document();
  return d ? d->get_url().href : tool::string();
}

}  // namespace

trovex_behavior_factory* factory_slot_for(tool::chars library, const tool::ustring& path,
                                          behavior_library_loader loader) {
  library_registry& r = libraries();
  std::lock_guard<std::recursive_mutex> guard(r.lock);
  auto [entry, added] = r.slots.try_emplace(std::string(library.start, library.length), nullptr);
  if (added) loader(path, &entry->second);
  return &entry->second;
}

void load_behavior_library(const tool::ustring& path, trovex_behavior_factory* slot) {
  HMODULE library = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!library) return;
  auto init = reinterpret_cast<trovex_behavior_library_init>(GetProcAddress(library, "TrovexBehaviorFactoryInit"));
  if (!init) {
    FreeLibrary(library);
    return;
  }
  init(trovex::get_api(), slot);
}

tool::handle<html::ctl> create_library_behavior(html::element* e, tool::chars name) {
  int64_t colon = name.index_of(':');
  if (!e || colon < 0) return nullptr;
  tool::chars behavior = name.sub(0, size_t(colon)), library = name.sub(size_t(colon) + 1);
  tool::ustring path;
  if (!native_library_path(document_url_of(e).to_slice(), library, path)) return nullptr;
  trovex_behavior_factory factory = *factory_slot_for(library, path, load_behavior_library);
  if (!factory) return nullptr;
  tool::string behavior_name(behavior);
  trovex_element_proc procedure = nullptr;
  void* tag = nullptr;
  tool::handle<html::element> keep(e);
  if (!factory(behavior_name.c_str(), handle_of(e), &procedure, &tag) || !procedure) return nullptr;
  // Named as the style asked for it, so that a restyle finds it in place.
  return tool::handle<html::ctl>(new ext_ctl(tool::string(name), procedure, tag, ext_ctl::all_groups));
}

}  // namespace engine_api
