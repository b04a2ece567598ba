// A path that records the primitives it is given, as text, for tests of the compound figures.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "gool/path.h"

namespace gool::testing {

// Numbers rounded to 3 decimals so that tables can spell them.
inline std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  // The "." of "%.3f" stops this loop, so zeros of the whole part survive: 100 goes from "100.000"
  // to "100." here and to "100" on the next line, and 2.5 goes from "2.500" to "2.5".
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  // A tiny negative such as -0.0001 prints as "-0.000" and trims to "-0"; folding it into "0"
  // keeps the tables free of the sign of zero.
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}
inline std::string pt(pointf p) { return num(p.x) + "," + num(p.y); }

// The drawing overrides append one text per call to `calls` in call order, while `open` and `last`
// hold just enough state to answer the queries that compound figures make between primitives.
class recording_path : public path {
public:
  using path::cubic_to;
  using path::line_to;
  using path::move_to;
  using path::quadratic_to;
  void start_figure(pointf at) override { begin("start", at); }
  void move_to(pointf at) override { begin("move", at); }
  void line_to(pointf to) override {
    calls.push_back("line " + pt(to));
    last = to;
  }
  // Leaves `last` as it was: the end of the arc is not worked out here, so the point moves when
  // set_current_point or a later primitive sets it.
  void arc_segment(pointf centre, sizef radii, float start, float sweep) override {
    calls.push_back("arc " + pt(centre) + " r " + num(radii.width) + "," + num(radii.height) + " from " + num(start) +
                    " sweep " + num(sweep));
  }
  void cubic_to(pointf end, pointf control1, pointf control2) override {
    calls.push_back("cubic " + pt(end) + " " + pt(control1) + " " + pt(control2));
    last = end;
  }
  void reset() override { calls.clear(); }
  void set_even_odd(bool on) override { calls.push_back(on ? "even-odd" : "non-zero"); }
  rectf get_bounds() override { return {}; }
  void close_figure() override {
    calls.push_back("close");
    open = false;
  }
  bool is_figure_open() const override { return open; }
  pointf get_last_point() const override { return last; }
  // Moves the point without adding to `calls`, so tables do not show it.
  void set_current_point(pointf at) override { last = at; }
  bool fill_contains(pointf) override { return false; }

  std::vector<std::string> calls;
  bool open = false;
  pointf last;

private:
  void begin(const char* what, pointf at) {
    calls.push_back(std::string(what) + " " + pt(at));
    open = true;
    last = at;
  }
};

}  // namespace gool::testing
