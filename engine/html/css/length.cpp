// Storing, copying, comparing, hashing and clearing CSS lengths: an expression part holds a
// counted reference, so every copy takes one and every clear gives it back; other parts compare
// by number.
#include "html/css/length.h"

#include <cmath>

#include "tool/containers/hash.h"
#include "tool/eval/conduit.h"
#include "tool/format/saturate.h"
#include "tool/resource.h"

namespace html {
namespace {

// Takes the reference for a part whose bits were copied; a calc part with a null expression is
// allowed and counts nothing.
void hold(const length::part& p) {
  if (p.unit == length::calc && p.expression) p.expression->add_ref();
}

// Resetting the unit makes a second drop harmless, and zeroing the number makes stored() answer 0
// for an undefined length.
void drop(length::part& p) {
  if (p.unit == length::calc && p.expression) p.expression->release();
  p.unit = length::undefined;
  p.number = 0;
}

// Expressions match here only when they are the same object; part_equals is the looser test that
// also looks at their programs.
bool same(const length::part& a, const length::part& b) {
  if (a.unit != b.unit) return false;
  return a.unit == length::calc ? a.expression == b.expression : a.number == b.number;
}

const tool::eval::conduit* program_of(const length::part& p) {
  return p.unit == length::calc ? dynamic_cast<const tool::eval::conduit*>(p.expression) : nullptr;
}

// A part as the style code compares it: expressions by their programs.
bool part_equals(const length::part& a, const length::part& b) {
  if (a.unit != b.unit) return false;
  if (a.unit != length::calc) return int32_t(a.number) == int32_t(b.number);
  if (a.expression == b.expression) return true;
  // Two different expression objects can be equal only when both are conduits; any other kind of
  // resource equals just itself.
  const tool::eval::conduit* pa = program_of(a);
  const tool::eval::conduit* pb = program_of(b);
  return pa && pb && pa->equals(*pb);
}

// Equal expressions hash alike, so that the style pool finds records that share none.
uint32_t part_payload_hash(const length::part& p) {
  if (p.unit != length::calc) return uint32_t(p.number);
  const tool::eval::conduit* program = program_of(p);
  // Expressions that are not conduits all hash to 0. They may collide, but equal ones still hash
  // alike.
  return program ? program->hash() : 0;
}

uint32_t combine_part(uint32_t h, const length::part& p) {
  return tool::hash_combine(tool::hash_combine(h, tool::hash_uint32(part_payload_hash(p))), tool::hash_uint32(uint32_t(p.unit)));
}

}  // namespace

length& length::operator=(const length& o) {
  // Without expressions on either side there are no references to move: a plain copy.
  const auto holds = [](const length& l) { return l.main_.unit == calc || l.min_.unit == calc || l.max_.unit == calc; };
  if (!holds(*this) && !holds(o)) {
    main_ = o.main_, min_ = o.min_, max_ = o.max_;
    return *this;
  }
  if (this != &o) {
    // The copy takes its references before clear() gives ours up, so an expression shared by both
    // sides cannot be freed in between.
    length copy(o);
    clear();
    main_ = copy.main_, min_ = copy.min_, max_ = copy.max_;
    // The references now belong to this length. Marking the copy undefined keeps its destructor
    // from releasing them a second time.
    copy.main_.unit = copy.min_.unit = copy.max_.unit = undefined;
  }
  return *this;
}

void length::copy_from(const length& o) {
  // Overwrites the parts without releasing them, so it suits only a length that holds no
  // expression yet, as in the copy constructor.
  main_ = o.main_, min_ = o.min_, max_ = o.max_;
  hold(main_), hold(min_), hold(max_);
}

void length::clear() { drop(main_), drop(min_), drop(max_); }

length length::from_int(int value, int32_t unit) {
  // Step and keyword codes are not scaled: 3 in px is stored as 3000, but a font step of -1 stays
  // -1.
  if (unit == font_step || unit == keyword) return length(value, unit);
  return length(thousandths(double(value) * 1000.0), unit);
}

length length::from_number(double x, int32_t unit) {
  length l;
  l.set_number(x, unit);
  return l;
}

void length::set_number(double x, int32_t unit) {
  // Clearing before the NaN test is what leaves the length undefined, with its bounds gone, when x
  // is NaN.
  clear();
  if (std::isnan(x)) return;
  main_.unit = unit;
  main_.number = unit == font_step || unit == keyword ? tool::saturate_int32(x) : thousandths(x * 1000.0);
}

int32_t length::to_fixed(double x) { return std::isnan(x) ? INT32_MIN : thousandths(x * 1000.0); }

bool length::equals(const length& o) const {
  if (is_undefined() || o.is_undefined()) return is_undefined() && o.is_undefined();
  // Zeros are settled by the main parts alone: 0px equals 0em, and bounds are not looked at in
  // that case. Calc is excluded because its payload is a pointer, not a number.
  bool zero = main_.unit != calc && stored() == 0;
  if (zero && o.main_.unit != calc && o.stored() == 0) return true;
  return part_equals(main_, o.main_) && part_equals(min_, o.min_) && part_equals(max_, o.max_);
}

uint32_t length::hash() const {
  uint32_t h = tool::hash_combine(61, tool::hash_uint32(part_payload_hash(main_)));
  h = tool::hash_combine(h, tool::hash_uint32(uint32_t(main_.unit)));
  // An unset bound adds nothing to the hash, so a length without bounds hashes from its main part
  // only.
  if (min_.unit != undefined) h = combine_part(h, min_);
  if (max_.unit != undefined) h = combine_part(h, max_);
  return h;
}

length length::bound(const part& p) {
  length l;
  l.main_ = p;
  hold(l.main_);
  return l;
}

void length::set_bound(part& to, const part& from) {
  // Holding before dropping matters when both parts share one expression: the other order could
  // free it before it is stored again.
  hold(from);
  drop(to);
  to = from;
}

bool length::operator==(const length& o) const {
  return same(main_, o.main_) && same(min_, o.min_) && same(max_, o.max_);
}

}  // namespace html
