// The host-side event handler behind the runner's window-level handler: it answers the
// engine's initialisation, subscription and scripting-object queries and handles no event.
// It is reference counted, and it is the script asset of its class definition.
#pragma once

#include <atomic>

#include "runner/api.h"

namespace trovex {

// The identifier asset_get_interface answers for: the asset interface itself.
inline constexpr const char* asset_interface_id = "trovex::om::iasset";

class event_handler : public om::iasset {
public:
  event_handler(const event_handler&) = delete;
  event_handler& operator=(const event_handler&) = delete;

  int32_t asset_add_ref() override;
  // Deletes the handler when the count reaches 0.
  int32_t asset_release() override;
  bool asset_get_interface(const char* name, om::iasset** out) override;
  // The class definition of the handler's script object; null when it has none.
  om::passport* asset_class_def() override { return nullptr; }
  void destroy_and_delete() override { delete this; }
  void asset_delete() override { destroy_and_delete(); }

  // (tag, element, group, record): the handler is the tag.
  static int32_t event_proc(void* tag, trovex_handle element, uint32_t group, void* params);

protected:
  event_handler();  // holds one reference
  virtual ~event_handler() = default;

private:
  std::atomic<int32_t> references_{0};
};

}  // namespace trovex
