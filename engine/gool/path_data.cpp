// The path-data language of path images: SVG path commands whose coordinates may also be
// negative (measured from the box's far edge), fractions of the box ("0.5*", "0.5*y"),
// bracketed sums ("(100 - 10)") and the "E" command that only marks the path box dependent.
#include <cmath>
#include <cstdlib>
#include <string>

#include "gool/path.h"

namespace gool {

namespace {

// There is no lower-case "e": that letter occurs only as an exponent inside numbers.
constexpr tool::chars path_data_commands = "EMmLlHhVvCcSsQqTtAaZz";
// Bracket nesting deeper than this is taken for a syntax error, not followed.
constexpr int path_data_max_nesting = 64;

bool path_data_is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool path_data_is_digit(char c) { return c >= '0' && c <= '9'; }
bool path_data_is_command(char c) {
  for (char k : path_data_commands)
    if (k == c) return true;
  return false;
}

enum class path_data_axis { x, y };

// Parser for one pass over the text. run picks the command, execute reads its arguments and calls
// the path, and start_, current_ and control_ carry the pen from one command to the next in final
// path coordinates, origin included.
class path_data_parser {
public:
  path_data_parser(path& target, tool::chars text, size box, point origin)
      : path_(target), text_(text), width_(float(box.width)), height_(float(box.height)),
        origin_{float(origin.x), float(origin.y)} {}

  // The result is box_dependent_, not success: valid data without brackets, "*" or "E" also gives
  // false. Arguments with no letter before them repeat the last command, so "L 1 1 2 2" draws two
  // lines.
  bool run() {
    for (;;) {
      skip_spaces();
      if (at_end()) return box_dependent_;
      if (path_data_is_command(peek())) {
        command_ = next();
        relative_ = command_ >= 'a';
      } else if (command_ == 'E') {
        return box_dependent_;  // arguments after "E" mean nothing: stop there
      }
      // Before the first letter command_ is 0, so text that opens with a number ends here.
      if (!path_data_is_command(command_)) return box_dependent_;
      if (!execute()) {
        box_dependent_ = false;
        return false;
      }
    }
  }

private:
  bool at_end() const { return pos_ >= text_.length; }
  // The 0 given at the end matches no digit, sign, bracket or command, so callers can test it
  // without checking the bounds first.
  char peek() const { return at_end() ? 0 : text_[pos_]; }
  char next() { return at_end() ? 0 : text_[pos_++]; }
  void skip_spaces() {
    while (!at_end() && path_data_is_space(text_[pos_])) ++pos_;
  }
  void skip_separators() {
    while (!at_end() && (path_data_is_space(text_[pos_]) || text_[pos_] == ',')) ++pos_;
  }

  // Sign, digits, fraction and exponent; at least one digit.
  bool read_number(float& out) {
    skip_separators();
    size_t start = pos_, i = pos_;
    if (i < text_.length && (text_[i] == '+' || text_[i] == '-')) ++i;
    size_t digits = 0;
    for (; i < text_.length && path_data_is_digit(text_[i]); ++i) ++digits;
    if (i < text_.length && text_[i] == '.')
      for (++i; i < text_.length && path_data_is_digit(text_[i]); ++i) ++digits;
    if (!digits) return false;
    // The exponent is taken only when a digit follows it. In "10E" the number is 10 and the "E" is
    // left to be read as a command.
    if (i < text_.length && (text_[i] == 'e' || text_[i] == 'E')) {
      size_t j = i + 1;
      if (j < text_.length && (text_[j] == '+' || text_[j] == '-')) ++j;
      if (j < text_.length && path_data_is_digit(text_[j])) {
        for (i = j; i < text_.length && path_data_is_digit(text_[i]); ++i) {
        }
      }
    }
    // strtof needs a terminated string, and text_ is a slice with a length, so exactly the scanned
    // characters are copied.
    std::string digits_text(text_.start + start, i - start);
    out = std::strtof(digits_text.c_str(), nullptr);
    // A number too large for a float, such as 1e50, becomes 0 and is not a syntax error.
    if (!std::isfinite(out)) out = 0;
    pos_ = i;
    return true;
  }

  bool read_flag(bool& out) {
    skip_separators();
    if (peek() == '-' || peek() == '+') ++pos_;
    bool any = false, nonzero = false;
    // The whole run of digits makes one flag, true if one of them is not 0. "01" is therefore a
    // single true flag, and two flags need a separator between them.
    while (path_data_is_digit(peek())) {
      any = true;
      nonzero |= next() != '0';
    }
    out = nonzero;
    return any;
  }

  // A bracketed sum is worked out from left to right, and its operands may be brackets themselves.
  // "(100 - 10)" reads 100, takes "-" as the operator, reads 10 and gives 90. The depth passed
  // down bounds the recursion.
  bool read_expression(path_data_axis axis, float& out, int depth = 0) {
    skip_spaces();
    if (peek() != '(') return read_term(axis, out);
    if (depth >= path_data_max_nesting) return false;
    ++pos_;
    box_dependent_ = true;
    if (!read_expression(axis, out, depth + 1)) return false;
    for (;;) {
      skip_spaces();
      char op = next();
      if (op == ')') return true;
      if (op != '+' && op != '-') return false;
      float operand = 0;
      if (!read_expression(axis, operand, depth + 1)) return false;
      out = op == '+' ? out + operand : out - operand;
    }
  }

  // A number, or a fraction of the box when "*" follows it.
  bool read_term(path_data_axis axis, float& out) {
    if (!read_number(out)) return false;
    // The "*" must follow the number directly; after a space it is not seen as part of the term.
    if (peek() != '*') return true;
    ++pos_;
    box_dependent_ = true;
    // A letter overrides the axis of the coordinate. In a 200 x 80 box "0.5*" as an x gives 100,
    // while "0.5*y" gives 40 even there.
    char letter = peek();
    if (letter == 'x' || letter == 'X') {
      ++pos_;
      axis = path_data_axis::x;
    } else if (letter == 'y' || letter == 'Y') {
      ++pos_;
      axis = path_data_axis::y;
    }
    out *= axis == path_data_axis::x ? width_ : height_;
    return true;
  }

  bool read_point(pointf& out) {
    return read_expression(path_data_axis::x, out.x) && read_expression(path_data_axis::y, out.y);
  }

  // Relative values add only the current point, which already includes the origin. Absolute
  // negative values count from the far edge: -10 in a box 200 wide with origin 5 gives 190, then
  // 195.
  float resolve(float v, path_data_axis axis) const {
    bool x = axis == path_data_axis::x;
    if (relative_) return v + (x ? current_.x : current_.y);
    if (v < 0) v += x ? width_ : height_;
    return v + (x ? origin_.x : origin_.y);
  }
  pointf resolve(pointf p) const { return {resolve(p.x, path_data_axis::x), resolve(p.y, path_data_axis::y)}; }

  // Reads n points, all resolved against the current point as it was before the command.
  bool read_points(pointf* out, int n) {
    for (int i = 0; i < n; ++i)
      if (!read_point(out[i])) return false;
    for (int i = 0; i < n; ++i) out[i] = resolve(out[i]);
    return true;
  }

  static pointf reflect(pointf p, pointf about) { return {2 * about.x - p.x, 2 * about.y - p.y}; }

  bool execute() {
    pointf pts[3];
    switch (command_) {
      case 'M':
      case 'm':
        if (!read_points(pts, 1)) return false;
        path_.move_to(pts[0]);
        // With control_ on the current point, an S or T that follows directly reflects it onto
        // itself and starts with no bend from an earlier curve.
        start_ = current_ = control_ = pts[0];
        // Further pairs after a move are lines. relative_ stays as it was, and the letter's case
        // is kept to match it.
        command_ = relative_ ? 'l' : 'L';
        return true;
      case 'L':
      case 'l':
        if (!read_points(pts, 1)) return false;
        path_.line_to(pts[0]);
        current_ = control_ = pts[0];
        return true;
      case 'H':
      case 'h':
      case 'V':
      case 'v': {
        path_data_axis axis = command_ == 'H' || command_ == 'h' ? path_data_axis::x : path_data_axis::y;
        float v = 0;
        if (!read_expression(axis, v)) return false;
        v = resolve(v, axis);
        (axis == path_data_axis::x ? current_.x : current_.y) = v;
        (axis == path_data_axis::x ? control_.x : control_.y) = v;
        path_.line_to(current_);
        return true;
      }
      case 'C':
      case 'c':
        if (!read_points(pts, 3)) return false;
        return cubic(pts[0], pts[1], pts[2]);
      case 'S':
      case 's':
        if (!read_points(pts, 2)) return false;
        // The first control point mirrors the last one about the current point: control (10, 0)
        // and current (20, 10) give (30, 20).
        return cubic(reflect(control_, current_), pts[0], pts[1]);
      case 'Q':
      case 'q':
        if (!read_points(pts, 2)) return false;
        return quadratic(pts[0], pts[1]);
      case 'T':
      case 't':
        if (!read_points(pts, 1)) return false;
        return quadratic(reflect(control_, current_), pts[0]);
      case 'A':
      case 'a':
        return arc();
      case 'Z':
      case 'z':
        path_.close_figure();
        current_ = control_ = start_;
        skip_spaces();
        // Z reads no arguments, so keeping it as the command would close the figure forever on
        // text that starts with a number. As "M", such numbers start a new figure; after "z"
        // relative_ is still true, so they count from start_.
        command_ = 'M';
        return true;
      default:  // 'E'
        box_dependent_ = true;
        return true;
    }
  }

  bool cubic(pointf c1, pointf c2, pointf end) {
    // The path takes the end point first, unlike the order in the path data.
    path_.cubic_to(end, c1, c2);
    control_ = c2;
    current_ = end;
    return true;
  }

  bool quadratic(pointf q1, pointf end) {
    path_.quadratic_to(end, q1);
    control_ = q1;
    current_ = end;
    return true;
  }

  bool arc() {
    pointf radii;
    float rotation = 0;
    bool large = false, sweep = false;
    pointf end;
    // The radii may use brackets and fractions like a point, but they are lengths and are not
    // passed through resolve.
    if (!read_point(radii) || !read_number(rotation) || !read_flag(large) || !read_flag(sweep) || !read_point(end))
      return false;
    end = resolve(end);
    // An arc that ends where it starts adds nothing; path::arc_to would add a line for it.
    if (end.x != current_.x || end.y != current_.y)
      path_.arc_to(end, {radii.x, radii.y}, rotation * 3.1415927f / 180.0f, large, sweep, false);
    control_ = current_;
    current_ = end;
    return true;
  }

  path& path_;
  tool::chars text_;
  size_t pos_ = 0;
  float width_, height_;
  pointf origin_;
  pointf start_{}, current_{}, control_{};
  char command_ = 0;
  bool relative_ = true;
  bool box_dependent_ = false;
};

}  // namespace

bool path::parse_box_path(tool::chars data, size box, point origin) {
  // Emptied first, so a path used before keeps none of its old figures, even when the new data
  // fails at once.
  reset();
  return path_data_parser(*this, data, box, origin).run();
}

}  // namespace gool
