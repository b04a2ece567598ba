// A CSS length: a number in thousandths (or a keyword code) with its unit, and optional lower and
// upper bounds used by the flex unit. Expression lengths (unit calc) hold a counted reference to
// their expression object.
#pragma once

#include <cstdint>

namespace tool {
class resource;
}

namespace html {

class length {
public:
  enum unit_code : int32_t {
    undefined = 0, em = 1, ex = 2, percent = 3, flex = 4, font_step = 5, keyword = 6, px = 7,
    in = 8, cm = 9, mm = 10, pt = 11, pc = 12, dip = 13, number = 14, calc = 15,
    width_percent = 16, height_percent = 17, vw = 18, vh = 19, vmin = 20, vmax = 21, rem = 22,
    ppx = 23, ch = 24,
  };
  enum keyword_code : int32_t {
    kw_none = 0, kw_xx_small = 2, kw_medium = 5, kw_xx_large = 8, kw_thin = 9, kw_thick = 10,
    kw_auto = 11, kw_inherit = 13, kw_min_content = 14, kw_max_content = 15,
  };

  // A bound or the main part: the unit and its payload.
  struct part {
    int32_t unit = undefined;
    union {
      int64_t number = 0;
      tool::resource* expression;
    };
  };

  length() = default;
  length(int32_t number, int32_t unit) { main_.unit = unit, main_.number = number; }
  length(const length& o) { copy_from(o); }
  length& operator=(const length& o);
  ~length() { clear(); }

  // The integer stored unchanged for numbers and keywords, else in thousandths (rounded).
  static length from_int(int value, int32_t unit);
  static length make_ppx(int value) { return length(value * 1000, ppx); }
  static length make_keyword(int32_t code) { return length(code, keyword); }

  int32_t unit() const { return main_.unit; }
  // The stored number: thousandths, or the keyword or step code.
  int32_t stored() const { return int32_t(main_.number); }
  bool is_undefined() const { return main_.unit == undefined; }
  bool is_keyword(int32_t code) const { return main_.unit == keyword && stored() == code; }

  length get_min() const { return bound(min_); }
  length get_max() const { return bound(max_); }
  void set_min(const length& l) { set_bound(min_, l.main_); }
  void set_max(const length& l) { set_bound(max_, l.main_); }

  void clear();
  bool operator==(const length& o) const;

private:
  static length bound(const part& p);
  static void set_bound(part& to, const part& from);
  void copy_from(const length& o);

  part main_, min_, max_;
};

}  // namespace html
