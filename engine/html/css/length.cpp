// Copying, comparing and clearing CSS lengths: an expression part holds a counted reference, so
// every copy takes one and every clear gives it back; other parts compare by number.
#include "html/css/length.h"

#include <cmath>

#include "tool/containers/hash.h"
#include "tool/resource.h"

namespace html {
namespace {

void hold(const length::part& p) {
  if (p.unit == length::calc && p.expression) p.expression->add_ref();
}

void drop(length::part& p) {
  if (p.unit == length::calc && p.expression) p.expression->release();
  p.unit = length::undefined;
  p.number = 0;
}

bool same(const length::part& a, const length::part& b) {
  if (a.unit != b.unit) return false;
  return a.unit == length::calc ? a.expression == b.expression : a.number == b.number;
}

}  // namespace

length& length::operator=(const length& o) {
  if (this != &o) {
    length copy(o);
    clear();
    main_ = copy.main_, min_ = copy.min_, max_ = copy.max_;
    copy.main_.unit = copy.min_.unit = copy.max_.unit = undefined;
  }
  return *this;
}

void length::copy_from(const length& o) {
  main_ = o.main_, min_ = o.min_, max_ = o.max_;
  hold(main_), hold(min_), hold(max_);
}

void length::clear() { drop(main_), drop(min_), drop(max_); }

length length::from_int(int value, int32_t unit) {
  if (unit == font_step || unit == keyword) return length(value, unit);
  return length(int32_t(std::lround(double(value) * 1000.0)), unit);
}

length length::bound(const part& p) {
  length l;
  l.main_ = p;
  hold(l.main_);
  return l;
}

void length::set_bound(part& to, const part& from) {
  hold(from);
  drop(to);
  to = from;
}

uint32_t length::hash() const {
  uint32_t h = 0;
  for (const part* p : {&main_, &min_, &max_}) {
    uint64_t payload = p->unit == calc ? uint64_t(reinterpret_cast<uintptr_t>(p->expression)) : uint64_t(p->number);
    h = tool::hash_combine(h, tool::hash_combine(tool::hash_of(uint32_t(p->unit)), tool::hash_of(payload)));
  }
  return h;
}

bool length::operator==(const length& o) const {
  return same(main_, o.main_) && same(min_, o.min_) && same(max_, o.max_);
}

}  // namespace html
