// A CSS length: a number in thousandths (or a keyword code) with its unit, and optional lower and
// upper bounds used by the flex unit. Expression lengths (unit calc) hold a counted reference to
// their expression object.
#pragma once

#include <cstdint>

#include "gool/geom.h"
#include "tool/text/slice.h"
#include "tool/text/string.h"

namespace tool {
class resource;
class value;
}  // namespace tool
namespace gool {
class resolution_provider;
}

namespace html {

class view;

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
    kw_auto = 11, kw_inherit = 13, kw_min_content = 14, kw_max_content = 15, kw_cover = 17,
    kw_contain = 18, kw_first_metric = 19, kw_last_metric = 28,
  };
  // What a bare number means to parse and from_value.
  enum parse_mode : int {
    mode_number = 0,    // a plain number
    mode_pixels = 1,    // device pixels to parse, CSS pixels to from_value
    mode_dip = 2,
    mode_fraction = 3,  // a fraction read as a percentage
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

  // The integer stored unchanged for numbers and keywords, else in thousandths (saturated).
  static length from_int(int value, int32_t unit);
  static length make_ppx(int value) { return length(thousandths(double(value) * 1000.0), ppx); }
  // A number in a unit: truncated for font steps and keywords, else in thousandths; both
  // saturate, and NaN leaves the length undefined.
  static length from_number(double x, int32_t unit);
  void set_number(double x, int32_t unit);
  // Thousandths of a number, saturated; the not-set marker for NaN.
  static int32_t to_fixed(double x);
  static length make_keyword(int32_t code) { return length(code, keyword); }

  int32_t unit() const { return main_.unit; }
  // The stored number: thousandths, or the keyword or step code.
  int32_t stored() const { return int32_t(main_.number); }
  bool is_undefined() const { return main_.unit == undefined; }
  // The counted expression object of a calc length, else null.
  tool::resource* expression() const { return main_.unit == calc ? main_.expression : nullptr; }
  bool is_keyword(int32_t code) const { return main_.unit == keyword && stored() == code; }

  bool has_min() const { return min_.unit != undefined; }
  bool has_max() const { return max_.unit != undefined; }
  length get_min() const { return bound(min_); }
  length get_max() const { return bound(max_); }
  void set_min(const length& l) { set_bound(min_, l.main_); }
  void set_max(const length& l) { set_bound(max_, l.main_); }

  void clear();
  // Exact: same units, numbers and expression objects.
  bool operator==(const length& o) const;
  // As the style code compares: undefined equals only undefined, zeros of any two units are
  // equal, expressions compare by their programs.
  bool equals(const length& o) const;
  // Mixes units and payloads: lengths equal either way with the same units hash alike.
  uint32_t hash() const;

  // Text. parse and parse_keyword clear the length first; unreadable text leaves it undefined.
  void parse(tool::wchars text, int mode);
  bool parse_keyword(tool::wchars text);
  // A number and a unit from the front of text, which moves past them.
  static length parse_prefix(tool::wchars& text);
  void set_percent(float percent);
  tool::ustring unit_name() const;
  tool::ustring to_string() const;

  // Values. from_value clears the length and answers false for a value it cannot read.
  bool from_value(const tool::value& v, int mode);
  tool::value to_value() const;

  // Pixels: at the screen's resolution for lengths that need no box; in a reference box with
  // a font size (provider null: the process default); a font size rewritten into points.
  int to_screen_pixels() const;
  int to_pixels(const length& font, gool::size reference, gool::resolution_provider* provider) const;
  int resolve_font_size(view* v, const length& parent);
  // Thousandths of a point for the units measured in points; false for the others.
  bool points(int64_t& out) const;

  // The keyword text of a code, or null.
  static const char16_t* keyword_name(int32_t code);
  // Thousandths from a number: rounded half away from zero and kept within 32 bits, the
  // not-set marker excluded.
  static int32_t thousandths(double number);

private:
  void set_main(int32_t unit, int64_t number) {
    clear();
    main_.unit = unit, main_.number = number;
  }
  static length bound(const part& p);
  static void set_bound(part& to, const part& from);
  void copy_from(const length& o);

  part main_, min_, max_;
};

}  // namespace html
