// SVG path data ("d" of a path element) appended to a path: the twenty commands with implicit
// repetition, relative coordinates resolved here, the last control point tracked for the
// smooth curves, and the number scanner the SVG root also reads its viewbox with.
#include <cmath>

#include "gool/path.h"
#include "tool/format/css_number.h"
#include "tool/unicode/uchar_class.h"

namespace gool {

namespace {

constexpr float svg_path_pi = 3.1415927f;

bool svg_path_is_command(char16_t c) {
  for (char k : tool::chars("MmLlHhVvCcSsQqTtAaZz"))
    if (char16_t(k) == c) return true;
  return false;
}

void svg_path_skip_spaces(tool::wchars& s) {
  while (!s.empty() && tool::is_space(s.first())) s.prune(1);
}

void svg_path_skip_separators(tool::wchars& s) {
  while (!s.empty() && (tool::is_space(s.first()) || s.first() == u',')) s.prune(1);
}

class svg_path_parser {
public:
  svg_path_parser(path& target, tool::wchars text) : path_(target), text_(text) {}

  bool run() {
    for (;;) {
      svg_path_skip_spaces(text_);
      if (text_.empty()) return true;
      if (svg_path_is_command(text_.first())) {
        command_ = char(text_.first());
        relative_ = command_ >= 'a';
        text_.prune(1);
      } else if (!command_) {
        return false;
      }
      if (!execute()) return false;
    }
  }

private:
  bool number(float& out) { return svg_scan_number(text_, out); }

  // A coordinate pair, with the current point added for relative commands.
  bool point(pointf& out) {
    if (!number(out.x) || !number(out.y)) return false;
    if (relative_) out = {out.x + current_.x, out.y + current_.y};
    return true;
  }

  // A flag is one "0" or "1", so that compact arcs ("a2 2 0 012 2") keep their end point.
  bool flag(bool& out) {
    svg_path_skip_separators(text_);
    if (text_.empty() || (text_.first() != u'0' && text_.first() != u'1')) return false;
    out = text_.first() == u'1';
    text_.prune(1);
    return true;
  }

  // The curve family whose last control point S and T reflect; after any other command they
  // take the current point as their first control.
  enum class curve { none, cubic, quadratic };

  void moved(pointf end, pointf control, curve kind = curve::none) {
    current_ = end;
    control_ = control;
    last_curve_ = kind;
  }

  bool execute() {
    pointf p1, p2, end;
    switch (command_) {
      case 'M':
      case 'm':
        if (!point(end)) return false;
        path_.move_to(end);
        start_ = end;
        moved(end, end);
        command_ = relative_ ? 'l' : 'L';
        return true;
      case 'L':
      case 'l':
        if (!point(end)) return false;
        path_.line_to(end);
        moved(end, end);
        return true;
      case 'H':
      case 'h':
      case 'V':
      case 'v':
        return axis_line(command_ == 'H' || command_ == 'h');
      case 'C':
      case 'c':
        if (!point(p1) || !point(p2) || !point(end)) return false;
        path_.cubic_to(end, p1, p2);
        moved(end, p2, curve::cubic);
        return true;
      case 'S':
      case 's':
        if (!point(p2) || !point(end)) return false;
        path_.cubic_to(end, reflected_control(curve::cubic), p2);
        moved(end, p2, curve::cubic);
        return true;
      case 'Q':
      case 'q':
        if (!point(p1) || !point(end)) return false;
        path_.quadratic_to(end, p1);
        moved(end, p1, curve::quadratic);
        return true;
      case 'T':
      case 't':
        if (!point(end)) return false;
        p1 = reflected_control(curve::quadratic);
        path_.quadratic_to(end, p1);
        moved(end, p1, curve::quadratic);
        return true;
      case 'A':
      case 'a':
        return arc();
      default:  // Z z
        path_.close_figure();
        moved(start_, start_);
        svg_path_skip_spaces(text_);
        command_ = relative_ ? 'm' : 'M';
        return true;
    }
  }

  pointf reflected_control(curve kind) const {
    if (last_curve_ != kind) return current_;
    return {2 * current_.x - control_.x, 2 * current_.y - control_.y};
  }

  // H and V move the current point along their axis; the control point follows it.
  bool axis_line(bool horizontal) {
    float v = 0;
    if (!number(v)) return false;
    pointf end = current_;
    float& coordinate = horizontal ? end.x : end.y;
    coordinate = relative_ ? coordinate + v : v;
    path_.line_to(end);
    moved(end, end);
    return true;
  }

  // Radii are required; an arc missing anything after them is dropped without failing.
  bool arc() {
    float rx = 0, ry = 0, rotation = 0;
    if (!number(rx) || !number(ry)) return false;
    bool large = false, sweep = false;
    pointf end;
    if (!number(rotation) || !flag(large) || !flag(sweep) || !point(end)) return true;
    if (end.x != current_.x || end.y != current_.y)
      path_.arc_to(end, {rx, ry}, rotation / 180 * svg_path_pi, large, sweep, false);
    moved(end, current_);
    return true;
  }

  path& path_;
  tool::wchars text_;
  char command_ = 0;
  bool relative_ = false;
  pointf current_{}, control_{}, start_{};
  curve last_curve_ = curve::none;
};

}  // namespace

bool svg_scan_number(tool::wchars& s, float& out) {
  svg_path_skip_separators(s);
  out = 0;
  if (!tool::read_float_w(s, out)) return false;
  // A number past the float range has no place to stand.
  if (std::isfinite(out)) return true;
  out = 0;
  return false;
}

bool path::parse_svg_path(tool::wchars data) { return svg_path_parser(*this, data).run(); }

}  // namespace gool
