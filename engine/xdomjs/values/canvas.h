// The canvas behavior: gives its element a bitmap that scripts draw into through a Graphics2D
// object (getContext("2d") or "canvasUpdate") and that is shown, stretched, as the element's
// content. Its size is in bitmap pixels, 300 x 150 unless the element's attributes or script
// set it; its intrinsic size is that many 1/96-inch units.
#pragma once

#include "html/behaviors/ctl.h"
#include "xdomjs/values/xgraphics_canvas.h"

namespace qjs {

class canvas : public html::ctl {
public:
  static constexpr float default_width = 300;
  static constexpr float default_height = 150;

  explicit canvas(html::view* v);
  ~canvas() override;

  static const void* type_id();
  const void* get_type_id() const override { return type_id(); }
  bool is_of_type(const void* id) const override { return id == type_id(); }
  tool::chars get_type_name() const override { return tool::chars("xdom.canvas"); }
  tool::string get_name() const override { return tool::string("canvas"); }

  bool attach(html::view* v, html::element* e) override;
  void detach(html::view* v, html::element* e) override;

  bool get_canvas_width(float& out) override;
  bool get_canvas_height(float& out) override;
  bool set_canvas_width(float w) override;
  bool set_canvas_height(float h) override;
  bool get_intrinsic_width(html::view* v, html::element* e, int& out) override;
  bool get_intrinsic_height(html::view* v, html::element* e, int& out) override;

  bool get_context(tool::chars kind, html::element* e, JSValue* out) override;
  bool canvas_update(html::view* v, html::element* e,
                     tool::function_ref<bool(JSContext*, const JSValue&)> painter) override;
  // Finishes the drawing surface and shows the bitmap in the content box; false (the default
  // content) while there is no bitmap.
  bool draw_content(html::view* v, gool::graphics* gx, html::element* e, gool::point origin) override;

  // The graphics object, made on first need once the element is laid out; null when the
  // element or the view is gone.
  xgraphics_canvas* get_graphics();

  // The bitmap the canvas size asks for, with the scale from canvas units to its pixels.
  struct bitmap_plan {
    gool::size size;
    gool::sizef scale;
  };
  bitmap_plan plan_bitmap() const;

  // The bitmap, when the canvas has been drawn into.
  gool::image* bitmap() const { return graphics ? graphics->target_image.ptr() : nullptr; }

  tool::weak_handle<html::view> view;
  tool::weak_handle<html::element> element;
  tool::handle<xgraphics_canvas> graphics;
  // Bitmap pixels; +infinity while not set.
  float width;
  float height;

private:
  void resize_surface();
  // The width or the height, the default while it is not set.
  float side_or_default(bool vertical) const;
  bool intrinsic_side(html::view* v, bool vertical, int& out) const;
};

}  // namespace qjs
