// The engine's side of the host-fed video destination: the interface table hosts call, followed
// at the next pointer by the asset part that scripts and asset values hold, both counting and
// answering for the one object that derives from this class (a host-fed video control).
#pragma once

#include "api/iasset.h"
#include "api/trovex_video.h"
#include "tool/value/value.h"

namespace html::behavior {

class fragmented_video_destination : public trovex::fragmented_video_destination {
public:
  fragmented_video_destination() : asset_(this) {}
  fragmented_video_destination(const fragmented_video_destination&) = delete;
  fragmented_video_destination& operator=(const fragmented_video_destination&) = delete;

  // Either destination identifier gives this table; the asset part's own calls come here too.
  bool destination_get_interface(const char* id, void** out) override;

  // The asset part; an asset value of it holds a reference to the destination.
  trovex::om::iasset* asset() { return &asset_; }
  tool::value as_value() { return tool::value::make_asset(&asset_); }
  // The destination whose asset part this is, or null for any other asset.
  static fragmented_video_destination* of_asset(trovex::om::iasset* a);

protected:
  ~fragmented_video_destination() = default;

private:
  class asset_part final : public trovex::om::iasset {
  public:
    explicit asset_part(fragmented_video_destination* owner) : owner(owner) {}
    int32_t asset_add_ref() override { return owner->destination_add_ref(); }
    int32_t asset_release() override { return owner->destination_release(); }
    bool asset_get_interface(const char* name, trovex::om::iasset** out) override;
    trovex::om::passport* asset_class_def() override { return owner->destination_class_def(); }
    // The destination ends with its count, never through its asset part.
    void destroy_and_delete() override {}
    void asset_delete() override {}
    fragmented_video_destination* owner;
  };
  // At the pointer after the interface table, where hosts find it.
  asset_part asset_;
};

}  // namespace html::behavior
