// The native object behind every script Graphics2D object: it binds a drawing surface to the
// view and the element it draws for, and keeps what the script interface carries between calls
// (the current path, the text style, the base transform, the text alignment and baseline, the
// texts laid out last).
// Element painters, images and canvases make one; a canvas's variant owns its bitmap.
#pragma once

#include "gool/affine_matrix.h"
#include "gool/geom.h"
#include "gool/graphics.h"
#include "gool/image.h"
#include "html/dom/element.h"
#include "html/view/view.h"
#include "quickjs.h"
#include "tool/weak.h"
#include "xdomjs/values/path_recorder.h"
#include "xdomjs/values/text_layout_cache.h"

namespace qjs {

class xgraphics : public tool::resource {
public:
  xgraphics(html::view* view, html::element* element, gool::graphics* graphics);
  ~xgraphics() override;

  // Drawing hooks, in this order; the base does nothing.
  virtual void release_surface();
  virtual void reset_draw_count() {}
  virtual void on_clear_area(const gool::rect&) {}
  virtual void before_draw() {}
  // The surface, made over the target image first when there is none; null when none can be had.
  virtual gool::graphics* ensure_graphics(JSContext* ctx);
  // Ends drawing and hands out the target image (null when there is none).
  virtual tool::handle<gool::image> finish();

  // The starting state for script drawing: the scale ((0, 0): the view's), then the stroke, fill
  // and text style of the element's computed style. Nothing when the view is gone.
  void reset_state(JSContext* ctx, gool::sizef scale);

  tool::handle<gool::image> target_image;
  tool::handle<gool::graphics> graphics;
  tool::weak_handle<html::view> view;
  tool::weak_handle<html::element> element;
  path_recorder path;
  tool::handle<html::style> text_style;
  gool::affine_matrix base_transform;
  // The state depth the script started at: its "restore" never goes below it, so that a
  // painter cannot unwind the states of the painting around it.
  int base_depth = 0;
  int32_t text_alignment = 1;
  int32_t text_baseline = 6;
  text_layout_cache text_layouts;

private:
  html::style* style_for_reset(html::view* v);
  void apply_style(const html::style& s);
  float horizontal_dips(const html::length& l);
};

}  // namespace qjs
