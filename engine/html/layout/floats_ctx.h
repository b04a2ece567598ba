// A block's floats context: the floats placed so far in one block formatting context, where
// each sits, and the horizontal spans they leave free, all in the owner block's coordinates.
// Blocks place floated children here and clear below them; line layout asks it for spans.
#pragma once

#include <climits>
#include <cstdint>
#include <unordered_set>

#include "gool/geom.h"
#include "tool/containers/array.h"
#include "tool/resource.h"

namespace gool {
class graphics;
}

namespace html {

class element;
class view;

// A horizontal span (left, right); the unbounded one where nothing limits it.
struct float_span {
  int32_t left = INT32_MIN / 2;
  int32_t right = INT32_MAX / 2;
  int32_t width() const { return right > left ? right - left : 0; }
  bool operator==(const float_span&) const = default;
};

// The block whose floats context an element's lines read, and the element's offset from it:
// neither changes while the element lays out its lines.
struct floats_place {
  element* block = nullptr;
  gool::point offset;
};

class floats_ctx : public tool::resource {
public:
  // A placed float and its margin box in the owner's coordinates (right and bottom exclusive);
  // lowest is the lowest bottom of its list up to it. A list's tops never decrease, so a band
  // reads only the floats between the first whose lowest reaches it and the first below it.
  struct placed {
    tool::handle<element> e;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t lowest = 0;
  };

  floats_ctx();
  floats_ctx(element* owner, float_span base);
  ~floats_ctx() override;

  // The span of the owner's content, inside its inner edges and scrollbars, in its coordinates.
  static float_span owner_span(view* v, element* owner);

  // Empties both lists and takes the owner's content span as the span nothing narrows. The
  // blocks between each float and the owner measure again, so they place their floats anew.
  virtual void reset(float_span base);
  // Counts the bases that came, changed or went in any context: lines laid out within a base
  // stand while the count stays, without the walk to their context that finds its base.
  static uint32_t base_changes();

  // The free span at y beside the floats.
  virtual float_span free_span(int32_t y) { return band_span(y, y, base_); }
  // The first y at or below y where a band of the width is free beside the floats, for an
  // element whose own span limits the answer.
  virtual int32_t find_band(view* v, int32_t y, int32_t width, element* d);
  // Place a float whose margin box starts no higher than y against the left or right edge,
  // inside its layout parent's span, and keep it.
  virtual void place_left_float(view* v, int32_t y, element* f) { place(v, y, f, 1); }
  virtual void place_right_float(view* v, int32_t y, element* f) { place(v, y, f, 2); }

  // The span the floats leave free over the band [top, bottom] (inclusive), within limit.
  float_span band_span(int32_t top, int32_t bottom, float_span limit) const;
  // The first y from which a band of that height and width is free within limit.
  int32_t find_fitting_y(int32_t top, int32_t bottom, int32_t width, float_span limit) const;
  // Where content cleared below the floats starts: the lowest float bottom, whatever side the
  // clear value names; INT32_MIN when the context holds no float.
  int32_t clearance() const;
  // The same for the sides a clear value names (1 left, 2 right, 3 both).
  int32_t clearance_of(int32_t clear) const;
  // Takes the element out of whichever list holds it.
  void remove(element* e);
  bool has_floats() const { return !left_.is_empty() || !right_.is_empty(); }
  const tool::array<placed>& left_floats() const { return left_; }
  const tool::array<placed>& right_floats() const { return right_; }
  element* owner() const { return owner_; }
  // Paints the floats over the owner's content, left then right, each at its place in the
  // owner's content (origin); a float gone from its document leaves its list.
  void draw_floats(view* v, gool::graphics* gx, gool::point origin);
  // The element under a point of the owner's content among the floats, left then right.
  element* find_element_at(view* v, gool::point p, int mode);
  float_span base() const { return base_; }

private:
  void place(view* v, int32_t y, element* f, int side);
  // Takes entry i out of the list, keeping the running lowest bottoms and the members.
  void drop(tool::array<placed>& list, size_t i);
  // The part of a list that may overlap the band [top, bottom].
  static tool::slice<placed> floats_near(const tool::array<placed>& list, int32_t top, int32_t bottom);
  // The span of d's content box in the owner's coordinates; the base span for the owner.
  float_span span_of(view* v, element* d) const;

  element* owner_ = nullptr;
  float_span base_;
  tool::array<placed> left_, right_;
  // The floats in either list, so that placing a new one need not search them.
  std::unordered_set<const element*> members_;
};

}  // namespace html
