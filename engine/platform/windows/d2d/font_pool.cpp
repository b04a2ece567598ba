// Interning fonts by key, with the periodic sweep of fonts held by the pool alone.
#include "platform/windows/d2d/font_pool.h"

namespace d2d {

// Finds a font through hash buckets of indices into fonts_, or adds one. The pointer returned
// carries no reference of its own, so a caller must take one before a later addition can sweep the
// font away.
font* font_pool::intern_font(const gool::font& key) {
  uint32_t h = key.hash();
  for (const entry& e : buckets_[h % bucket_count])
    if (e.hash == h && fonts_[e.index]->same_key(key)) return fonts_[e.index].ptr();
  // Sweeping before the new font is made keeps it from being swept itself.
  if (++additions_ > sweep_period) {
    additions_ = 0;
    sweep();
  }
  tool::handle<font> made(new font(key.family.to_slice(), key.size, key.weight, key.italic != 0, key.design_metrics));
  uint32_t index = uint32_t(fonts_.length());
  fonts_.push(made);
  enter(h, index);
  return made.ptr();
}

void font_pool::sweep() {
  bool any_alone = false;
  // A count of 1 is the pool's own handle.
  for (const tool::handle<font>& f : fonts_)
    if (f->get_ref_count() == 1) any_alone = true;
  if (!any_alone) return;
  tool::array<tool::handle<font>> kept;
  for (auto& b : buckets_) b.clear();
  for (const tool::handle<font>& f : fonts_) {
    if (f->get_ref_count() == 1) continue;
    // Removal shifts the indices, so every bucket is rebuilt.
    enter(f->hash(), uint32_t(kept.length()));
    kept.push(f);
  }
  fonts_ = std::move(kept);
}

void font_pool::clear() {
  // Fonts still held elsewhere outlive the pool's handles, so their DirectWrite objects are
  // released explicitly.
  for (const tool::handle<font>& f : fonts_) f->unbind();
  for (auto& b : buckets_) b.clear();
  fonts_ = tool::array<tool::handle<font>>();
}

}  // namespace d2d
