// Grids seen through box-tree dumps (explicit positions, the row template, areas, flexible and
// fixed tracks, spans that force the solver, baselines), their row and column queries, and the
// track lists on their own: the plain path, shares of the leftover and remembered solves.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "box_tree_dump.h"
#include "html/dom/element_class.h"
#include "html/layout/grid/grid_tracks.h"
#include "html/layout/kinds/block_grid.h"
#include "html/layout/layout_kind.h"
#include "layout_fixture.h"
#include "support/thread_cpu_time.h"

namespace {

struct grid_case {
  const char* name;
  const char* markup;
};

#define GRID_BOX(id, extra) "<div id=" id " style='width:40px;height:20px;" extra "'></div>"

TEST(GridLayout, DocumentsLayOutAsExpected) {
  const grid_case cases[] = {
      // Explicit positions: 2# and 1#; 1# to 3# on row 2#; a child without one gets a row of its
      // own; positions past 9999 or in other units count as absent.
      {"grid_explicit",
       "<div id=g style='flow:grid;width:300px'>" GRID_BOX("a", "left:2#;top:1#") GRID_BOX("b", "left:1#;right:3#;top:2#;width:auto")
           GRID_BOX("c", "") GRID_BOX("far", "left:10000#;top:20px") "</div>"},
      // The row template: labels in the first column, inputs and selects in the second; an
      // unexpected child starts a row that it spans alone; right to left mirrors the columns,
      // also after another grid whose editor was attached while this one was being built.
      {"grid_row_template",
       "<div style='flow:row(label, input select);width:200px'><label id=l1>A</label><input id=i1>"
       "<label id=l2>B</label><select id=s1></select><div id=odd>odd</div><label id=l3>C</label></div>"
       "<div style='flow:row(label, input);direction:rtl;width:200px'><label id=r1>A</label><input id=ri></div>"},
      // Baselines in rows: a list without a baseline of its own, empty or not, sits on its
      // bottom edge and the row grows to hold it; an edit and a text area, whose first line lies
      // below its inner padding, align their lines.
      {"grid_row_baselines",
       "<div style='flow:row(label, select input textarea);width:300px'><label id=a>A</label><select id=empty size=2></select>"
       "<label id=b>B</label><select id=full size=2><option>x</option><option>y</option><option>z</option></select>"
       "<label id=c>C</label><input id=edit><label id=d>D</label><textarea id=area rows=1>w</textarea></div>"},
      // Areas: a a b over c d b; b spans both rows, a two columns; numbered areas place element
      // children by index; a name that matches no area gets a full row below.
      {"grid_areas",
       "<div style='flow:\"a a b\" \"c d b\";width:300px'>" GRID_BOX("b", "float:\"b\";height:auto") GRID_BOX("a", "float:\"a\";width:auto")
           GRID_BOX("c", "float:\"c\"") GRID_BOX("d", "float:\"d\"") GRID_BOX("lost", "float:\"zz\";width:auto") "</div>"
       "<div style='flow:\"1 1\" \"2 3\";width:200px'>" GRID_BOX("one", "width:auto") GRID_BOX("two", "")
           GRID_BOX("three", "") "</div>"},
      // Flexible tracks share the leftover 1:3 beside a fixed one; spacing and margins join
      // the gaps; a centred grid of fixed tracks moves its leftover to both sides.
      {"grid_flexible",
       "<div style='flow:grid;width:400px;flow-columns:100px 1* 3*;border-spacing-x:10px'>"
       GRID_BOX("f0", "left:1#;width:auto") GRID_BOX("f1", "left:2#;width:auto") GRID_BOX("f2", "left:3#;width:auto;margin-left:6px")
       "</div>"
       "<div style='flow:grid;width:300px;content-horizontal-align:center'>" GRID_BOX("m0", "left:1#") GRID_BOX("m1", "left:2#")
       "</div>"},
      // A child spanning two columns wider than they are forces the solver; a tall child
      // spanning two rows makes them share its height; repeat() sets three tracks.
      {"grid_spans",
       "<div style='flow:grid;width:300px'>" GRID_BOX("s0", "left:1#;top:1#") GRID_BOX("s1", "left:2#;top:1#")
           GRID_BOX("wide", "left:1#;right:2#;top:2#;width:150px") GRID_BOX("tall", "left:3#;top:1#;bottom:2#;height:100px")
       "</div>"
       "<div style='flow:grid;flow-columns:repeat(3, 50px)'>" GRID_BOX("r0", "left:1#;width:auto") GRID_BOX("r1", "left:2#;width:auto")
           GRID_BOX("r2", "left:3#;width:auto") "</div>"},
  };
  for (const grid_case& c : cases) {
    layout_test::laid_out r = layout_test::lay_out(c.markup, 600, 400);
    EXPECT_EQ(box_tree::compare_with_file(c.name, r.dump), "") << c.markup;
  }
}

TEST(GridLayout, RowsAnswerTheirQueries) {
  layout_test::laid_out r = layout_test::lay_out(
      "<div id=g style='flow:grid;border-spacing-x:10px;border-spacing-y:4px'>" GRID_BOX("a", "left:1#;top:1#")
          GRID_BOX("b", "left:2#;top:1#") GRID_BOX("c", "left:1#;right:2#;top:2#;width:auto") "</div>"
      "<div id=empty style='flow:grid;padding:3px;box-sizing:border-box'></div>",
      600, 400);
  html::element* g = r.by_id(u"g");
  ASSERT_TRUE(g);
  const html::element_class& k = g->klass();
  EXPECT_EQ(g->get_layout_kind(), html::kind_grid);
  EXPECT_EQ(k.get_row_count(*g), 2);
  EXPECT_EQ(k.get_column_count(*g), 2);
  int32_t a = 0, b = 0, i = -1;
  ASSERT_TRUE(k.get_column_extent(*g, 1, a, b));
  EXPECT_EQ(a, 50);
  EXPECT_EQ(b, 90);
  EXPECT_FALSE(k.get_column_extent(*g, 2, a, b));
  // The gap before column 2 belongs to column 1.
  ASSERT_TRUE(k.get_column_at(*g, nullptr, 45, i));
  EXPECT_EQ(i, 0);
  ASSERT_TRUE(k.get_row_at(*g, nullptr, 30, i));
  EXPECT_EQ(i, 1);
  EXPECT_FALSE(k.get_row_at(*g, nullptr, 500, i));
  EXPECT_EQ(k.get_cell_at(*g, 1, 1), r.by_id(u"c"));
  EXPECT_EQ(k.get_cell_at(*g, 0, 1), r.by_id(u"b"));
  html::element_list row0;
  k.get_row_elements(*g, 0, row0);
  ASSERT_EQ(row0.length(), 2u);
  EXPECT_EQ(row0[1].ptr(), r.by_id(u"b"));
  // A grid without children has no tracks and no height.
  html::element* empty = r.by_id(u"empty");
  ASSERT_TRUE(empty);
  EXPECT_EQ(k.get_row_count(*empty), 0);
  EXPECT_EQ(empty->layout->min_content_width, 6);
  EXPECT_EQ(empty->layout_for_width(r.view.ptr(), 100), 0);
}

TEST(GridLayout, HitTestingFindsTheChildInItsCell) {
  layout_test::laid_out r = layout_test::lay_out(
      "<div id=g style='flow:grid'>" GRID_BOX("a", "left:2#;top:1#") GRID_BOX("b", "left:1#;top:2#") "</div>", 600, 400);
  html::element* g = r.by_id(u"g");
  ASSERT_TRUE(g);
  gool::point p{50, 5};
  EXPECT_EQ(g->find_child_element_at(r.view.ptr(), p, 0, true), r.by_id(u"a"));
  p = {5, 25};
  EXPECT_EQ(g->find_child_element_at(r.view.ptr(), p, 0, true), r.by_id(u"b"));
}

TEST(GridLayout, PointsAnswerTheCellTheElementAndTheCaret) {
  // Two 100-pixel columns 20 apart, rows of one line each; the second row's cell spans both.
  layout_test::laid_out r = layout_test::lay_out(
      "<body style='margin:0;font:16px DejaVu Sans'><div id=g style='flow:grid;flow-columns:100px 100px;"
      "border-spacing-x:20px'><div id=a style='left:1#;top:1#'>ab</div><div id=b style='left:2#;top:1#'>cd</div>"
      "<div id=c style='left:1#;right:2#;top:2#'>efgh</div></div></body>",
      400, 300);
  html::view* v = r.view.ptr();
  html::element* g = r.by_id(u"g");
  ASSERT_TRUE(g);
  const html::element_class& k = g->klass();
  int32_t top = 0, bottom = 0;
  ASSERT_TRUE(k.get_row_extent(*g, 1, top, bottom));
  const struct {
    int x, y;
    int32_t row, column;
    const char16_t* element;  // under the point, exactly
    const char16_t* caret;    // the cell whose text takes the caret
    int pos;
    bool after;
  } points[] = {
      {1, 5, 0, 0, u"a", u"a", 0, false},
      {121, 5, 0, 1, u"b", u"b", 0, false},
      {219, 5, 0, 1, u"b", u"b", 1, true},
      {1, top + 5, 1, 0, u"c", u"c", 0, false},
      {150, top + 5, 1, 1, u"c", u"c", 3, true},
      // The gap between the columns belongs to the first; no child is under it.
      {110, 5, 0, 0, u"g", nullptr, 0, false},
  };
  for (const auto& p : points) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    int32_t row = -1, column = -1;
    ASSERT_TRUE(k.get_row_at(*g, nullptr, p.y, row));
    ASSERT_TRUE(k.get_column_at(*g, nullptr, p.x, column));
    EXPECT_EQ(row, p.row);
    EXPECT_EQ(column, p.column);
    gool::point at{p.x, p.y};
    html::element* hit = r.doc->find_element_at(v, at, 0, true);
    EXPECT_EQ(hit, r.by_id(p.element));
    if (!p.caret) continue;
    EXPECT_EQ(k.get_cell_at(*g, row, column), hit);
    html::bookmark b = g->find_position_at(v, {p.x, p.y}, 0);
    EXPECT_EQ(b.target.ptr(), r.by_id(p.caret)->child(0).ptr());
    EXPECT_EQ(b.pos, p.pos);
    EXPECT_EQ(b.after, p.after);
  }
}

// Tracks of the given minimums and flex weights, no gaps.
html::grid_track_list grid_tracks_of(std::initializer_list<std::pair<int, int>> tracks) {
  html::grid_track_list list;
  int32_t t = 0;
  for (auto [min, flex] : tracks) list.add_cell(t++, {min, INT32_MIN, flex, 0}, {}, {});
  return list;
}

TEST(GridTracks, SolvesLikeTheirDemandsAsk) {
  struct solve_case {
    const char* name;
    html::grid_track_list list;
    int32_t available, align;
    std::vector<int32_t> sizes, starts;
    int32_t offset;
  };
  solve_case cases[] = {
      {"weights 1 and 3 share 1:3, the truncated pixel going to the last", grid_tracks_of({{0, 1000}, {0, 3000}}), 401, 1,
       {100, 301}, {0, 100}, 0},
      {"a fixed track keeps its size beside a flexible one", grid_tracks_of({{100, 0}, {0, 1000}}), 300, 1, {100, 200},
       {0, 100}, 0},
      {"plain path: fixed tracks at the left", grid_tracks_of({{30, 0}, {20, 0}}), 100, 1, {30, 20}, {0, 30}, 0},
      {"plain path: centred", grid_tracks_of({{30, 0}, {20, 0}}), 100, 2, {30, 20}, {0, 30}, 25},
      {"plain path: at the end", grid_tracks_of({{30, 0}, {20, 0}}), 100, 3, {30, 20}, {0, 30}, 50},
  };
  for (solve_case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.list.solve_grid_tracks(c.available, c.align), c.offset);
    for (size_t i = 0; i < c.sizes.size(); ++i) {
      EXPECT_EQ(c.list.tracks[i].size, c.sizes[i]);
      EXPECT_EQ(c.list.tracks[i].start, c.starts[i]);
    }
  }
}

TEST(GridTracks, TheSolverKeepsWhatThePlainPathGivesFixedTracks) {
  // The same fixed tracks and gaps, solved alone by the plain walk and beside flexible tracks
  // by the solver: every fixed track and gap keeps its size, the flexible ones take the rest.
  struct solve_case {
    const char* name;
    std::vector<std::pair<int, int>> tracks;  // min, flex
    int32_t gap, available;
  } cases[] = {
      {"one flexible track between fixed ones", {{100, 0}, {0, 1000}, {50, 0}}, 0, 400},
      {"gaps stay as spacing asks", {{30, 0}, {0, 1000}, {40, 0}, {0, 2000}}, 10, 300},
      {"a flexible track with a minimum past its share", {{20, 0}, {150, 1000}, {0, 1000}}, 5, 200},
      {"less room than the fixed tracks need", {{120, 0}, {0, 1000}, {120, 0}}, 0, 200},
  };
  for (const solve_case& c : cases) {
    SCOPED_TRACE(c.name);
    html::grid_track_list solved, plain;
    int32_t t = 0, fixed = 0;  // track numbers in each list
    for (auto [min, flex] : c.tracks) {
      solved.add_cell(t++, {min, INT32_MIN, flex, 0}, {}, {});
      if (!flex) plain.add_cell(fixed++, {min, INT32_MIN, 0, 0}, {}, {});
    }
    for (html::grid_track_list* l : {&solved, &plain})
      for (size_t i = 1; i + 1 < l->tracks.length(); ++i) l->tracks[i].gap_min = c.gap;
    EXPECT_EQ(solved.solve_grid_tracks(c.available, 1), 0);
    plain.solve_grid_tracks(c.available, 1);
    int64_t total = 0;
    for (size_t i = 0, j = 0; i < c.tracks.size(); ++i) {
      total += int64_t(solved.tracks[i].gap) + solved.tracks[i].size;
      EXPECT_EQ(solved.tracks[i].gap, i ? c.gap : 0) << i;
      EXPECT_GE(solved.tracks[i].size, c.tracks[i].first) << i;
      if (c.tracks[i].second) continue;
      EXPECT_EQ(solved.tracks[i].size, plain.tracks[j++].size) << i;
    }
    // The flexible tracks fill what is left; with no room left they keep their minimums.
    int64_t need = 0;
    for (size_t i = 0; i < c.tracks.size(); ++i) need += (i ? c.gap : 0) + c.tracks[i].first;
    EXPECT_EQ(total, std::max<int64_t>(c.available, need));
  }
}

TEST(GridTracks, SpansRecordOnlyWhatTheTracksDoNotCover) {
  html::grid_track_list list = grid_tracks_of({{40, 0}, {40, 0}});
  list.add_spanning_cell(0, 1, {60, INT32_MIN, 0, 0}, {}, {});
  EXPECT_TRUE(list.spans.is_empty());
  list.add_spanning_cell(0, 1, {120, INT32_MIN, 0, 0}, {}, {});
  ASSERT_EQ(list.spans.length(), 1u);
  // The unmet 40 pixels spread over both tracks.
  EXPECT_EQ(list.min_content(), 120);
  list.solve_grid_tracks(120, 1);
  EXPECT_EQ(list.span_size(0, 1), 120);
  // The same length and alignment again: the remembered result, records untouched.
  list.tracks[0].size = 7;
  list.solve_grid_tracks(120, 1);
  EXPECT_EQ(list.tracks[0].size, 7);
}

TEST(GridTracks, ContradictingRequirementsFallBackToMinimums) {
  // A span that needs more than the whole length: the solver refuses, the plain sizes stand.
  html::grid_track_list list = grid_tracks_of({{10, 0}, {10, 0}});
  list.add_spanning_cell(0, 1, {500, INT32_MIN, 0, 0}, {}, {});
  list.tracks[0].gap_min = 10;
  list.tracks[2].gap_min = 1000;
  list.solve_grid_tracks(100, 1);
  EXPECT_EQ(list.tracks[0].size, 10);
  EXPECT_EQ(list.tracks[1].start, 20);
}

TEST(GridTracks, ExplicitSizesFromStyle) {
  // Three 100-pixel tracks from repeat(); one length alone is no list; minmax() with one
  // argument has no limit, and one whose maximum is below its minimum keeps the minimum: the
  // three flexible tracks share what the second does not take.
  layout_test::laid_out r = layout_test::lay_out(
      "<div id=rep style='flow:grid;flow-columns:repeat(3, 100px)'>" GRID_BOX("a", "left:1#") GRID_BOX("b", "left:2#")
          GRID_BOX("c", "left:3#") "</div>"
      "<div id=one style='flow:grid;flow-columns:100px'>" GRID_BOX("d", "left:1#") GRID_BOX("e", "left:2#") "</div>"
      "<div id=mm style='flow:grid;width:300px;flow-columns:minmax(80px) minmax(60px, 10px) 1*'>"
          GRID_BOX("f", "left:1#;width:auto") GRID_BOX("g", "left:2#;width:auto") GRID_BOX("h", "left:3#;width:auto") "</div>",
      600, 400);
  const char16_t* ids[] = {u"rep", u"one", u"mm"};
  std::vector<std::vector<int32_t>> sizes = {{100, 100, 100}, {40, 40}, {120, 60, 120}};
  for (size_t k = 0; k < 3; ++k) {
    html::element* g = r.by_id(ids[k]);
    ASSERT_TRUE(g);
    const html::grid_layout_data* d = html::block_grid::data_of(*g);
    ASSERT_TRUE(d);
    for (size_t i = 0; i < sizes[k].size(); ++i) EXPECT_EQ(d->columns.tracks[i].size, sizes[k][i]) << k << " " << i;
  }
}

#undef GRID_BOX

TEST(GridTracks, WideAxesAreSolvedInOnePass) {
  // 9999 tracks, every other one flexible, and a span over all of them that needs more than
  // their minimums: the leftover is shared and the span met, quickly.
  const int n = 9999;
  html::grid_track_list list;
  for (int32_t t = 0; t < n; ++t) list.add_cell(t, {5, INT32_MIN, t % 2 ? 1000 : 0, 0}, {}, {});
  list.add_spanning_cell(0, n - 1, {n * 6, INT32_MIN, 0, 0}, {}, {});
  double start = test_support::thread_cpu_seconds();
  list.solve_grid_tracks(n * 10, 1);
  EXPECT_LT(test_support::thread_cpu_seconds() - start, 1.0);
  EXPECT_EQ(list.span_size(0, n - 1), n * 10);
  EXPECT_GE(list.tracks[0].size, 5);
  EXPECT_GT(list.tracks[1].size, list.tracks[0].size);
}

// A random axis as grid layout builds it: cells with minimums, "*" weights and caps, fixed and
// flexible gaps, cells spanning two or three tracks, and room for more than the minimums.
html::grid_track_list random_wide_axis(std::mt19937& rng, int n) {
  auto pick = [&](int low, int high) { return low + int(rng() % unsigned(high - low + 1)); };
  html::grid_track_list list;
  for (int32_t t = 0; t < n; ++t) {
    int32_t min = pick(0, 60);
    int32_t cap = pick(0, 4) == 0 ? min + pick(10, 120) : INT32_MIN;
    html::flex_size gap{pick(0, 3) == 0 ? INT32_MIN : pick(0, 8), pick(0, 7) == 0 ? 1000 : 0};
    list.add_cell(t, {min, cap, pick(0, 2) == 0 ? 0 : 1000 * pick(1, 4), min}, gap, {});
  }
  for (int k = pick(1, 4); k > 0; --k) {
    int32_t first = pick(0, n - 3), last = first + pick(1, 2);
    list.add_spanning_cell(first, last, {list.span_size(first, last) + pick(0, 100), INT32_MIN, 0, 0}, {}, {});
  }
  return list;
}

// Whether the solver's optimum is the only one at this answer: the flexible lengths strictly
// between their bounds outweigh those held at a bound, and every span has room to spare (else
// moving pixels between equally weighted lengths costs the same, and the solver's pick among
// them is its own).
bool one_optimum(const html::grid_track_list& list) {
  int64_t between = 0, held = 0;
  auto count = [&](int32_t size, int32_t low, int32_t high, int32_t weight) {
    if (weight < 1) return;
    (size > low + 1 && size < high - 1 ? between : held) += weight;
  };
  for (size_t i = 0; i < list.tracks.length(); ++i) {
    const html::grid_track& r = list.tracks[i];
    count(r.gap, std::max(r.gap_min, 0), INT32_MAX, r.gap_flex);
    if (i + 1 < list.tracks.length()) count(r.size, r.min, r.max, r.flex);
  }
  for (const html::grid_span& s : list.spans)
    if (list.span_size(s.first, s.last) <= s.min + 1) return false;
  return between > held;
}

// What the solver requires of any answer, checked where the two paths may pick different
// optima: minimums kept, fixed gaps at theirs, spans met, the whole length filled. Empty when
// the answer meets it, else the first demand it breaks.
std::string broken_requirement(const html::grid_track_list& list, int32_t available) {
  int64_t sum = 0;
  for (size_t i = 0; i < list.tracks.length(); ++i) {
    const html::grid_track& r = list.tracks[i];
    int32_t gap_min = std::max(r.gap_min, 0);
    if (r.gap < gap_min || (r.gap_flex < 1 && r.gap != gap_min)) return "gap " + std::to_string(i);
    sum += r.gap;
    if (i + 1 == list.tracks.length()) break;
    if (r.size < r.min) return "track " + std::to_string(i);
    sum += r.size;
  }
  for (const html::grid_span& s : list.spans)
    if (list.span_size(s.first, s.last) < s.min) return "span from " + std::to_string(s.first);
  return sum == available ? "" : "the sum " + std::to_string(sum);
}

TEST(GridTracks, WideAxesTakeTheSolversAnswer) {
  // The one pass of wide axes against the solver on the same random axes of 100 to 200
  // tracks: every gap and track alike where the optimum is the only one, and every answer
  // meeting the solver's requirements (the solver's slowness on such axes is why wide ones
  // take the pass).
  std::mt19937 rng(2031);
  int compared = 0;
  for (int tries = 0; compared < 4 && tries < 30; ++tries) {
    int n = 100 + int(rng() % 101);
    html::grid_track_list pass = random_wide_axis(rng, n);
    int32_t available = pass.min_content() + n * int32_t(20 + rng() % 40);
    html::grid_track_list solved = pass;
    ASSERT_TRUE(pass.solve_in_one_pass(available)) << n << " tracks";
    EXPECT_EQ(broken_requirement(pass, available), "") << n << " tracks";
    if (!one_optimum(pass)) continue;
    solved.solve_with_solver(available);
    ++compared;
    for (size_t i = 0; i < pass.tracks.length(); ++i) {
      EXPECT_EQ(pass.tracks[i].gap, solved.tracks[i].gap) << n << " tracks, gap " << i;
      if (i + 1 < pass.tracks.length()) { EXPECT_EQ(pass.tracks[i].size, solved.tracks[i].size) << n << " tracks, track " << i; }
    }
  }
  EXPECT_EQ(compared, 4);
}

TEST(GridLayout, ManyNamedAreasArePlacedInLinearTime) {
  // 2,000 areas in 200 template rows of ten, each taken by the child named after it, in
  // reverse order so that every name is looked up far from where a scan would start.
  const int areas = 2000, wide = 10;
  std::string markup = "<div id=g style='flow:";
  for (int r = 0; r < areas / wide; ++r) {
    markup += "\"";
    for (int c = 0; c < wide; ++c) markup += (c ? " a" : "a") + std::to_string(r * wide + c);
    markup += "\" ";
  }
  markup += "'>";
  for (int i = areas; i-- > 0;) markup += "<i style='float:\"a" + std::to_string(i) + "\"'></i>";
  markup += "</div>";
  layout_test::laid_out r = layout_test::load(markup, 600, 400);
  html::element* g = r.by_id(u"g");
  ASSERT_TRUE(g);
  g->ensure_layout(r.view.ptr());
  html::grid_layout_data* d = html::block_grid::data_of(*g);
  ASSERT_TRUE(d);
  ASSERT_EQ(d->layout_children.length(), size_t(areas));
  double start = test_support::thread_cpu_seconds();
  html::block_grid::resolve_grid_tracks(*g, r.view.ptr(), *d);
  double seconds = test_support::thread_cpu_seconds() - start;
  ASSERT_EQ(d->cells.length(), size_t(areas)) << "every child found its area";
  // The first child in the document is named after the last area, the last child the first.
  EXPECT_EQ(d->cells[size_t(areas - 1)].element, d->layout_children[0].ptr());
  EXPECT_EQ(d->cells[0].element, d->layout_children[size_t(areas - 1)].ptr());
  EXPECT_EQ(d->cells[size_t(areas - 1)].row_first, areas / wide - 1);
  EXPECT_EQ(d->cells[size_t(areas - 1)].col_first, wide - 1);
  // About 15 ms here under the sanitizers; a search per child took over ten times that.
  EXPECT_LT(seconds, 0.1);
}

}  // namespace
