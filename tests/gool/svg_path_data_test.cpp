// SVG path data read into a path: each command, implicit repetition, relative points, the
// smooth curves' reflected control, compact arc flags, and the errors that end the parse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gool/path.h"
#include "gool/testing/recording_path.h"

namespace gool {
namespace {

using testing::recording_path;
using calls = std::vector<std::string>;

// Widens one char at a time, which is right for ASCII only.
std::u16string wide(const char* ascii) { return std::u16string(ascii, ascii + std::char_traits<char>::length(ascii)); }

// A cubic is written as its end point, then its two controls. For Q2 2 4 0 from 0,0 the controls
// lie two thirds of the way to 2,2, at 1.333,1.333 and 2.667,1.333. T8 0 then reflects 2,2 about
// 4,0 to 6,-2, which gives 5.333,-1.333 and 6.667,-1.333. An arc cut short ends the parse as
// complete, while a line cut short is an error.
TEST(SvgPathData, Cases) {
  struct row {
    const char* data;
    bool complete;
    calls expected;
  } rows[] = {
      {"", true, {}},
      {"M10 10 20 20 30 10", true, {"move 10,10", "line 20,20", "line 30,10"}},
      {"M10-20l5.5.5", true, {"move 10,-20", "line 15.5,-19.5"}},
      {"m10 10 z 5 5 l 1 1", true, {"move 10,10", "close", "move 15,15", "line 16,16"}},
      {"M0 0 A 5 5", true, {"move 0,0"}},
      {"M0 0 A5 5 0 1 1 0 0", true, {"move 0,0"}},
      {"10 10", false, {}},
      {"M0 0 L10 10 \n", true, {"move 0,0", "line 10,10"}},
      {"M1 1 v 1 h 8 v -1 z", true, {"move 1,1", "line 1,2", "line 9,2", "line 9,1", "close"}},
      {"M0 0 h10 v5 H2 V1", true, {"move 0,0", "line 10,0", "line 10,5", "line 2,5", "line 2,1"}},
      {"M0 0 h10 s5 5 10 0", true, {"move 0,0", "line 10,0", "cubic 20,0 10,0 15,5"}},
      {"M1 2 C1 2 3 4 5 6 S7 8 9 10", true, {"move 1,2", "cubic 5,6 1,2 3,4", "cubic 9,10 7,8 7,8"}},
      {"M0 0 Q2 2 4 0 T8 0", true, {"move 0,0", "cubic 4,0 1.333,1.333 2.667,1.333", "cubic 8,0 5.333,-1.333 6.667,-1.333"}},
      // A smooth curve after one of the other family (or a line) takes the current point as its
      // first control.
      {"M0 0 C0 3 3 3 3 0 T6 0", true, {"move 0,0", "cubic 3,0 0,3 3,3", "cubic 6,0 3,0 4,0"}},
      {"M0 0 Q3 3 6 0 S9 3 12 0", true, {"move 0,0", "cubic 6,0 2,2 4,2", "cubic 12,0 6,0 9,3"}},
      {"M0 0 L3 3 S6 6 9 0", true, {"move 0,0", "line 3,3", "cubic 9,0 3,3 6,6"}},
      {"M0 0 L1e39 0", false, {"move 0,0"}},
      {"M0 0 L1 x", false, {"move 0,0"}},
      {"M0 0 L1 2 3", false, {"move 0,0", "line 1,2"}},
      {"M0,0,L1,2", false, {"move 0,0"}},
  };
  for (const row& r : rows) {
    recording_path p;
    std::u16string data = wide(r.data);
    tool::wchars text(data.data(), data.size());
    EXPECT_EQ(p.parse_svg_path(text), r.complete) << r.data;
    // Compared on failure as well: what was drawn before the error stays in the path.
    EXPECT_EQ(p.calls, r.expected) << r.data;
  }
}

// In "012 2" the flags are single digits with no separator: large 0, sweep 1, then the point 2,2.
// The repeated arc starts from the first one's end, so 2,2 plus 2,2 ends at 4,4.
TEST(SvgPathData, ArcsKeepTheirEndPoint) {
  struct row {
    const char* data;
    const char* last;
  } rows[] = {
      {"M0 0 a2 2 0 012 2", "cubic 2,2 "},
      {"M0 0 A2 2 0 1,1 4 0", "cubic 4,0 "},
      {"M0 0 a2 2 0 0 1 2 2 2 2 0 0 1 2 2", "cubic 4,4 "},
      // Radii past what the centre's arithmetic holds: the chord.
      {"M0 0 A1e30 1e30 0 0 1 5 5", "line 5,5"},
  };
  for (const row& r : rows) {
    recording_path p;
    std::u16string data = wide(r.data);
    tool::wchars text(data.data(), data.size());
    EXPECT_TRUE(p.parse_svg_path(text)) << r.data;
    // More than the opening move is needed, or back() would not be an arc's segment.
    ASSERT_GT(p.calls.size(), 1u) << r.last;
    // A match at position 0 means "starts with", which leaves the control points unchecked. The
    // space that ends the cubic prefixes stops 2,2 from matching 2,25.
    EXPECT_EQ(p.calls.back().rfind(r.last, 0), 0u) << p.calls.back();
  }
}

// The ends are 36 apart, twice the radius 18, so the centre is 24,24 and both arcs are half turns:
// the large flag changes nothing and the sweep picks the side. The point 60 degrees round is 24 +
// 18 * 0.5 = 33 and 24 + 9 * 0.866 = 31.794, or 16.206 on the other side.
TEST(SvgPathData, HalfTurnArcsFollowTheirSweep) {
  struct row {
    const char* data;
    const char* passes;
  } rows[] = {
      {"M42 24 A18 9 0 1 1 6 24", "cubic 33,31.794 "},
      {"M42 24 A18 9 0 0 1 6 24", "cubic 33,31.794 "},
      {"M42 24 A18 9 0 1 0 6 24", "cubic 33,16.206 "},
  };
  for (const row& r : rows) {
    recording_path p;
    std::u16string data = wide(r.data);
    EXPECT_TRUE(p.parse_svg_path(tool::wchars(data.data(), data.size()))) << r.data;
    bool found = false;
    // Any segment may end at the point, so the number of pieces the arc is split into is left
    // open.
    for (const std::string& c : p.calls) found = found || c.rfind(r.passes, 0) == 0;
    EXPECT_TRUE(found) << r.data << " should pass " << r.passes << " " << ::testing::PrintToString(p.calls);
  }
}

// Leading blanks and commas are skipped and the scan stops at the first character past the number,
// so " ,, 12.5,3" leaves ",3". A number out of range is consumed although it fails; "x" is not.
TEST(SvgPathData, ScanNumber) {
  struct row {
    const char* text;
    bool read;
    float value;
    size_t left;
  } rows[] = {
      {" ,, 12.5,3", true, 12.5f, 2}, {"", false, 0, 0}, {"x", false, 0, 1}, {"1e40", false, 0, 0}, {"-.5e1", true, -5, 0},
  };
  for (const row& r : rows) {
    std::u16string text = wide(r.text);
    tool::wchars s(text.data(), text.size());
    // Starts at a value no row expects, which shows that a failed scan writes 0.
    float v = -1;
    EXPECT_EQ(svg_scan_number(s, v), r.read) << r.text;
    EXPECT_EQ(v, r.value) << r.text;
    EXPECT_EQ(s.length, r.left) << r.text;
  }
}

}  // namespace
}  // namespace gool
