// The style pool of a bag: equal computed styles are interned once and shared by handle.
#include "html/css/style_bag.h"
#include "html/style/style.h"

namespace html {

uint32_t style_pool_traits::hash(const style& s) { return s.hash(); }
bool style_pool_traits::equal(const style& a, const style& b) { return style::equals(a, b); }

tool::handle<style> style_bag::intern_style(const style& s) {
  tool::auto_lock guard(style_pool_lock_);
  // The handle is taken while the lock is held: the next interning may renumber the pool.
  return style_pool_.item_at(style_pool_.intern_sweeping(s));
}

void style_bag::drop_pooled_fonts() {
  tool::auto_lock guard(style_pool_lock_);
  for (size_t i = style_pool_.size(); i-- > 0;) style_pool_.item_at(int64_t(i))->font = nullptr;
}

}  // namespace html
