// Animated images: frames in display order and one cursor per owner. Stepping a cursor
// disposes of the previous frame (clear, or restore what lay under it), then copies or
// blends the next frame onto the owner's canvas. The canvas under a frame whose successor
// restores is saved before that frame is drawn, so restoring puts back exactly that area.
#include "gool/animated_image.h"

#include <algorithm>
#include <new>

namespace gool {

namespace {

// The part of the canvas a frame covers. Positions may lie anywhere in the int range, so the
// far edges are found in 64 bits.
rect area_on_canvas(const animated_image::frame& f, size canvas) {
  size sz = f.bmp ? f.bmp->get_size() : size{};
  int64_t right = std::min<int64_t>(int64_t(f.x) + sz.width, canvas.width);
  int64_t bottom = std::min<int64_t>(int64_t(f.y) + sz.height, canvas.height);
  return {std::max(f.x, 0), std::max(f.y, 0), int(std::max<int64_t>(right, 0)), int(std::max<int64_t>(bottom, 0))};
}

}  // namespace

animated_image::animated_image(size logical, uint32_t loop_count) : logical_(logical), loop_count_(loop_count) {}

animated_image::~animated_image() = default;

bool animated_image::add_frame(bitmap* bmp, uint32_t delay, int disposal_before, point position, int blend) {
  frame f;
  f.x = position.x;
  f.y = position.y;
  f.disposal_before = disposal_before;
  f.delay = delay;
  f.blend = blend;
  f.bmp = bmp;
  return frames_.push(std::move(f)) >= 0;
}

tool::handle<image> animated_image::first_frame() {
  if (frames_.is_empty()) return nullptr;
  return frames_[0].bmp;
}

animated_image::frame_cursor* animated_image::state_for(const void* owner) {
  for (size_t i = cursors_.length(); i-- > 0;)
    if (cursors_[i]->owner == owner) return cursors_[i].get();
  std::unique_ptr<frame_cursor> fresh(new (std::nothrow) frame_cursor);
  if (!fresh) return nullptr;
  fresh->owner = owner;
  frame_cursor* made = fresh.get();
  if (cursors_.push(std::move(fresh)) < 0) return nullptr;
  step(*made);
  return made;
}

void animated_image::dispose_previous(frame_cursor& c, int index) {
  frame& previous = frames_[size_t(index - 1)];
  int how = frames_[size_t(index)].disposal_before;
  if (how == dispose_clear) {
    size canvas = c.canvas->get_size();
    rect r = area_on_canvas(previous, canvas);
    tool::tslice<argb> px = c.canvas->pixels_for_write();
    if (r.is_empty() || px.length != size_t(canvas.width) * size_t(canvas.height)) return;
    for (int y = r.top; y < r.bottom; ++y) {
      argb* line = px.start + size_t(y) * size_t(canvas.width);
      std::fill(line + r.left, line + r.right, argb(0));
    }
  } else if (how == dispose_restore) {
    previous.restored = 1;
    if (c.saved) c.canvas->copy_from({c.saved_area.left, c.saved_area.top}, *c.saved, {0, 0, c.saved_area.width(), c.saved_area.height()});
  }
}

void animated_image::save_under(frame_cursor& c, int index) {
  c.saved.reset();
  size_t next = size_t(index) + 1;
  if (next >= frames_.length() || frames_[next].disposal_before != dispose_restore) return;
  rect r = area_on_canvas(frames_[size_t(index)], c.canvas->get_size());
  if (r.is_empty()) return;
  c.saved = new bitmap(size{r.width(), r.height()}, true, true);
  c.saved->copy_from({0, 0}, *c.canvas, r);
  c.saved_area = r;
}

void animated_image::step(frame_cursor& c) {
  if (frames_.is_empty()) return;
  if (++c.index >= int(frames_.length())) c.index = 0;
  if (!c.canvas) c.canvas = new bitmap(logical_, true, true);
  if (c.index != 0) dispose_previous(c, c.index);
  save_under(c, c.index);
  frame& f = frames_[size_t(c.index)];
  if (!f.bmp) return;
  rect all{0, 0, f.bmp->width(), f.bmp->height()};
  if (f.blend == blend_replace || c.index == 0)
    c.canvas->copy_from({f.x, f.y}, *f.bmp, all);
  else
    c.canvas->blend_from({f.x, f.y}, *f.bmp, all);
}

uint32_t animated_image::step_frame(const void* owner) {
  if (frames_.is_empty()) return 0;
  bool playing = false;
  for (const std::unique_ptr<frame_cursor>& c : cursors_) playing = playing || c->owner == owner;
  frame_cursor* c = state_for(owner);
  if (!c) return 0;
  if (playing) step(*c);
  if (c->index < 0 || c->index >= int(frames_.length())) return 0;
  if (frames_.length() == 1) return longest_frame_delay;
  // A zero delay still shows the frame: the next step comes at the next chance.
  return std::clamp<uint32_t>(frames_[size_t(c->index)].delay, 1, longest_frame_delay);
}

void animated_image::drop_state(const void* owner) {
  for (size_t i = cursors_.length(); i-- > 0;)
    if (cursors_[i]->owner == owner) cursors_.remove(i);
}

bool animated_image::is_animating(const void* owner) {
  if (loop_count_ == 0) return true;
  if (frames_.length() < 2) return false;
  for (size_t i = cursors_.length(); i-- > 0;)
    if (cursors_[i]->owner == owner) return uint32_t(cursors_[i]->completed_loops) < loop_count_;
  return true;
}

// The saved area under a frame is kept: it is composition state like the canvas, not a
// derived copy, and the next restore needs it.
void animated_image::drop_caches() {
  for (size_t i = cursors_.length(); i-- > 0;)
    if (cursors_[i]->canvas) cursors_[i]->canvas->drop_caches();
}

bool animated_image::seek_frame(int index, const void* owner) {
  frame_cursor* c = state_for(owner);
  if (!c) return false;
  for (size_t tries = 0; c->index != index && tries < frames_.length(); ++tries) step(*c);
  return bool(c->canvas);
}

tool::handle<bitmap> animated_image::get_current_frame(const void* owner) {
  frame_cursor* c = state_for(owner);
  return c ? c->canvas : nullptr;
}

}  // namespace gool
