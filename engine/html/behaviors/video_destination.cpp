// The destination's identifiers and its asset part's lookups.
#include "html/behaviors/video_destination.h"

#include <cstring>

namespace html::behavior {

// Answers interface lookups for the object and for its asset part alike: a match takes a reference
// before the pointer is written, so the caller owes a release, while a miss leaves *out untouched.
// of_asset goes back from an asset to its owner without counting.
bool fragmented_video_destination::destination_get_interface(const char* id, void** out) {
  if (!id || !out) return false;
  if (std::strcmp(id, TROVEX_VIDEO_DESTINATION_ID) != 0 && std::strcmp(id, TROVEX_FRAGMENTED_VIDEO_DESTINATION_ID) != 0)
    return false;
  destination_add_ref();
  *out = static_cast<trovex::fragmented_video_destination*>(this);
  return true;
}

bool fragmented_video_destination::asset_part::asset_get_interface(const char* name, trovex::om::iasset** out) {
  return owner->destination_get_interface(name, reinterpret_cast<void**>(out));
}

fragmented_video_destination* fragmented_video_destination::of_asset(trovex::om::iasset* a) {
  auto* part = dynamic_cast<asset_part*>(a);
  return part ? part->owner : nullptr;
}

}  // namespace html::behavior
