// The animator behind requestAnimationFrame: one per document context, started on the document
// by the first request. Each frame runs the callbacks requested before it; those requested
// while it runs wait for the next one. Ids are serials of the context, one per pending
// callback, so scripts never see addresses.
#pragma once

#include <cstdint>

#include "html/paint/animation.h"
#include "tool/containers/array.h"
#include "xdomjs/runtime/hvalue.h"

namespace qjs {

class context;

class script_frame_animator : public html::animation {
public:
  struct frame_request {
    hvalue callback;
    uint64_t id = 0;
  };
  static constexpr uint32_t first_frame_ms = 16;
  static constexpr uint32_t frame_ms = 8;

  tool::chars get_type_name() const override { return tool::chars("xdom.script_animator"); }
  tool::chars get_name() const override { return tool::chars("scriptFrameAnimation"); }
  uint32_t start(html::view*, html::element*, const html::style*, const html::style*) override { return first_frame_ms; }
  uint32_t step(html::view* v, html::element* e, uint32_t now) override;
  void stop(html::view* v, html::element* e) override;

  // The id of fn's pending request; a new request under the context's next frame id when it
  // has none.
  uint64_t add(context& c, const hvalue& fn);
  // Drops the request of the id that has not run yet; false when there is none.
  bool cancel(uint64_t id);
  void clear();

  tool::array<frame_request> pending;
  // The frame being run; a request that ran or was cancelled keeps an empty callback.
  tool::array<frame_request> running;
};

}  // namespace qjs
