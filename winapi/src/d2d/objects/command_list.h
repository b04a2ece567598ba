// Command lists: a cairo recording surface that a device context draws into while the list
// is its target, replayed as vectors by DrawImage once closed (and rendered to pixels where an
// effect takes it as input).
#pragma once

#include <cairo.h>

#include "d2d/effects/image_graph.h"
#include "d2d/objects/resource.h"

namespace winapi::d2d {

class command_list_object final : public device_resource<ID2D1CommandList, IID_ID2D1Image, IID_ID2D1CommandList>,
                                  public image_node {
 public:
  command_list_object(ID2D1Factory* factory, ID2D1Device* device);
  ~command_list_object() override;

  HRESULT STDMETHODCALLTYPE Close() override;
  bool closed() const { return closed_; }
  // Unbounded, in the recording context's device pixels.
  cairo_surface_t* surface() const { return surface_; }

  // The recording itself as the source to draw, so that it replays as vectors: at image
  // position (0, 0).
  HRESULT replayed(ID2D1Device* device, rendered_image& out) const;

  // image_node: where the recording drew, and its pixels there.
  HRESULT bounds(int depth, pixel_rect& out) const override;
  HRESULT render(ID2D1Device* device, const pixel_rect& wanted, int depth, rendered_image& out) const override;

 private:
  cairo_surface_t* surface_;
  bool closed_ = false;
};

HRESULT create_command_list(ID2D1Factory* factory, ID2D1Device* device, ID2D1CommandList** list);

}  // namespace winapi::d2d
