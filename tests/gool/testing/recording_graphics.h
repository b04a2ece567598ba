// A drawing surface that records, as text, the primitives that the surface's own compound
// operations call. Operations those never call do nothing.
#pragma once

#include <string>
#include <vector>

#include "gool/graphics.h"
#include "gool/testing/recording_path.h"

namespace gool::testing {

// Writes the four edges, not a width and height: a rect from 10,20 that is 5 wide and 5 high reads
// "10,20,15,25" when its edges are stored as 10, 20, 15 and 25.
inline std::string rc(const rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}
// The same order for float edges, each formatted by num as in the other float records.
inline std::string rcf(const rectf& r) { return num(r.left) + "," + num(r.top) + "," + num(r.right) + "," + num(r.bottom); }

// A test sets the flags, runs one of the base class's compound operations and compares the list of
// calls. The base reaches the primitives through virtual calls, so they arrive here as text, in
// drawing order. State queries give fixed answers, so nothing a test sets through the stubbed
// setters can be read back.
class recording_graphics : public graphics {
public:
  // Nothing here clears the list, so a test that checks a second operation on the same surface
  // must clear it first.
  std::vector<std::string> calls;
  // When set, tile_image_part is recorded instead of run.
  bool record_tiling = false;
  // The answer is_transform_unaligned gives, so a test can choose the base's path for either case
  // without building a transform.
  bool unaligned = false;
  // The one state record. Saving state and pushing layers do not stack up records here, so
  // whatever the base counts through layer_count_ref adds up in this one.
  state_record top;

  void tile_image_part(image* img, const rect& d, const rect& part, point offset, size tile) override {
    // With the flag off the base's own tiling runs, and the primitives it calls are recorded in
    // place of the single "tile" line.
    if (!record_tiling) return graphics::tile_image_part(img, d, part, offset, tile);
    calls.push_back("tile " + rc(d) + " part " + rc(part) + " offset " + std::to_string(offset.x) + "," +
                    std::to_string(offset.y) + " tile " + std::to_string(tile.width) + "x" + std::to_string(tile.height));
  }
  void fill_rect_color(const rect& r, argb color) override {
    // Eight digits and a terminator fit with room to spare. Zeros are kept in front, so 0x00030000
    // prints as 00030000, alpha first.
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", color);
    calls.push_back("fill " + rc(r) + " " + hex);
  }
  // Making a drawer records nothing; each call of it adds one "draw" line, so the list shows how
  // many tiles were drawn and where.
  image_drawer make_image_drawer(image*, const rect& part) override {
    // The part is captured by copy, as the caller's rect may be gone when the drawer runs. The
    // surface is captured by pointer and must outlive the drawer.
    return [this, part](const rect& d) { calls.push_back("draw " + rc(part) + " at " + rc(d)); };
  }
  void draw_image_part(image*, const rectf& d, const rect& s, uint8_t opacity) override {
    // to_string takes the opacity as an int, so 255 is written as a number, not as a character.
    calls.push_back("stretch " + rc(s) + " to " + rcf(d) + " opacity " + std::to_string(opacity));
  }
  // Clips are written as a pair of lines, so a missing or misplaced pop shows up in the compared
  // list.
  void push_clip_rect(const rect& r) override { calls.push_back("clip " + rc(r)); }
  void pop_clip() override { calls.push_back("unclip"); }
  void draw_line(pointf a, pointf b) override { calls.push_back("line " + pt(a) + " " + pt(b)); }
  void ellipse(pointf c, sizef r, bool fill, bool stroke) override {
    calls.push_back("ellipse " + pt(c) + " r " + num(r.width) + "," + num(r.height) + flags(fill, stroke));
  }
  // The points are written in the order given, then the flags. An empty slice leaves just the word
  // and the flags.
  void polygon(tool::slice<pointf> v, bool fill, bool stroke) override {
    std::string s = "polygon";
    for (pointf p : v) s += " " + pt(p);
    calls.push_back(s + flags(fill, stroke));
  }
  void draw_path(path* p, bool fill, bool stroke) override {
    std::string s = "path";
    // The cast is unchecked, so the path must be a recording_path, as those from create_path below
    // are. Its calls are copied into the text now, so later changes to the path do not alter this
    // record.
    for (const std::string& c : static_cast<recording_path*>(p)->calls) s += " [" + c + "]";
    calls.push_back(s + flags(fill, stroke));
  }
  tool::handle<path> create_path() override { return new recording_path; }
  bool is_transform_unaligned() const override { return unaligned; }
  // Returns a reference, so the base's changes to the record are seen by the test through top.
  state_record& layer_count_ref() override { return top; }

  void clear_counter() override {}
  void unwind_all() override {}
  void set_scale(float) override {}
  float get_scale() const override { return 1; }
  void set_text_cleartype() override {}
  void set_text_grayscale() override {}
  bool is_text_cleartype() const override { return false; }
  bool is_transparent_target() const override { return false; }
  void tile_image(image*, const rect&, point) override {}
  void fill_rect_brush(const rectf&, brush*) override {}
  void fill_path_image(path*, image*) override {}
  void fill_path_color(path*, argb) override {}
  void fill_round_rect_color(const rectf&, sizef, argb) override {}
  void stroke_path_color(path*, argb, float) override {}
  void draw_text_layout_at(text_layout*, pointf) override {}
  void draw_text_layout(text_layout*, pointf, argb) override {}
  void draw_image_at(image*, pointf) override {}
  void draw_image_at_int(image*, point, uint8_t) override {}
  void draw_image_in_rect(image*, const rectf&) override {}
  void draw_image_in_rect_int(image*, const rect&) override {}
  void draw_dashes_vertical(const rect&, argb, int, int, int) override {}
  void draw_dashes_horizontal(const rect&, argb, int, int, int) override {}
  void draw_line_color(pointf, pointf, argb, float) override {}
  application* get_application() override { return nullptr; }
  void push_clip_path(path*) override {}
  void set_offset(point) override {}
  int state_depth() const override { return 0; }
  // Saving returns 0 each time and the depth stays 0, however many saves came before.
  int save_state() override { return 0; }
  void restore_state() override {}
  void push_mask_layer(image*, const rect&, bool, uint8_t) override {}
  void push_path_layer(path*, uint8_t) override {}
  void push_filter_layer(const rect&, tool::resource*) override {}
  void pop_layer() override {}
  int layer_depth() const override { return 0; }
  void set_line_cap(int) override {}
  int get_line_cap() const override { return 0; }
  void set_line_join(int, float) override {}
  int get_line_join() const override { return 0; }
  int get_dash_style() const override { return 0; }
  void set_dash_style(int) override {}
  void set_fill_brush(brush*) override {}
  void set_fill_image(image*) override {}
  // For brushes only the kind and the use, fill or stroke, are recorded, not the stops or the
  // geometry.
  void set_fill_radial_gradient(radial_brush*) override { calls.push_back("fill radial"); }
  void set_fill_linear_gradient(linear_brush*) override { calls.push_back("fill linear"); }
  // Tells a colour from no colour, but not which colour: opaque red and opaque blue both give
  // "fill colour".
  void set_fill_color(std::optional<argb> c) override { calls.push_back(c ? "fill colour" : "fill none"); }
  // No colour is reported even after set_fill_color, so code that reads the colour in order to
  // restore it later will set none.
  std::optional<argb> get_fill_color() const override { return std::nullopt; }
  std::optional<argb> get_stroke_color() const override { return std::nullopt; }
  void set_stroke(brush*) override {}
  void set_stroke_radial_gradient(radial_brush*) override { calls.push_back("stroke radial"); }
  void set_stroke_linear_gradient(linear_brush*) override { calls.push_back("stroke linear"); }
  void set_stroke_color(std::optional<argb> c) override { calls.push_back(c ? "stroke colour" : "stroke none"); }
  void set_stroke_width(float) override {}
  void rectangle(pointf, sizef, bool, bool) override {}
  void draw_image_part_f(image*, const rectf&, const rectf&, uint8_t) override {}
  affine_matrix get_transform() const override { return {}; }
  void multiply_transform(const affine_matrix&) override {}
  void set_transform(const affine_matrix&) override {}
  void translate(pointf) override {}
  void rotate(float, pointf) override {}
  void scale(sizef, pointf) override {}
  void skew(sizef, pointf) override {}
  // World and screen coincide here: rects and lengths come back as given, and the point
  // conversions leave their slice untouched. Expected numbers can therefore be written in the
  // units passed in.
  rectf world_to_screen_rect(const rectf& r) const override { return r; }
  float world_to_screen_length(float l) const override { return l; }
  void world_to_screen_points(tool::tslice<pointf>) const override {}
  float screen_to_world_length(float l) const override { return l; }
  void screen_to_world_points(tool::tslice<pointf>) const override {}
  void draw_image_opacity(image*, const rectf&, const rect&, uint8_t) override {}

private:
  // Each word brings its own leading space, so the result is appended directly: both flags give "
  // fill stroke", and neither gives an empty string.
  static std::string flags(bool fill, bool stroke) {
    return std::string(fill ? " fill" : "") + (stroke ? " stroke" : "");
  }
};

}  // namespace gool::testing
