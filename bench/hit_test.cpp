// Hit testing: 100,000 points over 10,000 boxes placed in a grid below one element. Ours asks
// the element (its children found by their laid-out rectangles, as a layout kind's child search
// does, then the child's own hit test: visibility, layout, transform, box); the peer is a plain
// search of the same rectangles in a flat array.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "html/dom/element.h"
#include "html/layout/layout_data.h"
#include "html/markup/tags.h"
#include "html/markup/name_registries.h"
#include "html/style/style.h"
#include "ratio_reporter.h"

namespace {

// Boxes are 16 px wide on a 20 px pitch, which leaves 4 px gaps: a random point lands in a box
// with chance 16*16 / (20*20), so about 64 in 100 points hit.
constexpr int hit_columns = 100, hit_rows = 100, hit_cell = 20, hit_box = 16, hit_points = 100000;

// Right and bottom are exclusive, matching the comparison in find_child_element_at.
struct hit_rect {
  int left, top, right, bottom;
};

// Searches its children by their laid-out boxes, as a block's child search does.
class grid_element : public html::element {
public:
  grid_element() : html::element(html::tag::id_div) {}
  // Goes through the children in order and returns the first hit. Every child must be an element
  // with a layout, since neither is checked. A child whose own test finds nothing does not end the
  // search.
  html::element* find_child_element_at(html::view* v, gool::point& p, int mode, bool strict) override {
    for (size_t i = 0; i < children.length(); ++i) {
      auto* c = static_cast<html::element*>(children[i].ptr());
      const html::layout_data& d = *c->layout;
      // Half-open on both axes: the box of column 3 has x = 60 and width 16, so it takes x from 60
      // to 75, and 76 to 79 belong to the gap.
      if (p.x < d.x || p.y < d.y || p.x >= d.x + d.content_width || p.y >= d.y + d.content_height) continue;
      // The child is asked in its own coordinates, through a copy that leaves the caller's point
      // unchanged.
      gool::point inside{p.x - d.x, p.y - d.y};
      if (html::element* hit = c->find_element_at(v, inside, mode, strict)) return hit;
    }
    return nullptr;
  }
};

tool::handle<html::layout_data> hit_layout(int x, int y, int w, int h) {
  tool::handle<html::layout_data> d(new html::layout_data());
  d->x = x, d->y = y, d->content_width = w, d->content_height = h;
  d->set_up = true;
  return d;
}

struct hit_scene {
  hit_scene() : root(new grid_element()), style(new html::style()) {
    style->display = html::style::display_block;
    style->visibility = html::style::visible;
    root->layout = hit_layout(0, 0, hit_columns * hit_cell, hit_rows * hit_cell);
    root->used_style = style;
    // No layout pass runs here, so the layout, the style and these flags are set by hand.
    root->internal_flags |= html::flag::has_layout_object | html::flag::layout_current;
    for (int r = 0; r < hit_rows; ++r)
      for (int c = 0; c < hit_columns; ++c) {
        tool::handle<html::element> e(new html::element(html::tag::id_div));
        e->layout = hit_layout(c * hit_cell, r * hit_cell, hit_box, hit_box);
        e->used_style = style;
        e->internal_flags |= html::flag::has_layout_object | html::flag::layout_current;
        // The child goes straight into the children array, so its parent link is set separately.
        e->set_parent_link(root.ptr());
        root->children.push(e);
        // Same order as the children, so both searches meet the boxes alike: point (45, 25) is in
        // column 2, row 1, index 102, the 103rd box tried.
        rects.push_back({c * hit_cell, r * hit_cell, c * hit_cell + hit_box, r * hit_cell + hit_box});
      }
    std::mt19937 random(7);
    // The distribution's bounds are inclusive, hence the - 1.
    std::uniform_int_distribution<int> x(0, hit_columns * hit_cell - 1), y(0, hit_rows * hit_cell - 1);
    for (int i = 0; i < hit_points; ++i) points.push_back({x(random), y(random)});
  }
  tool::handle<grid_element> root;
  tool::handle<html::style> style;
  std::vector<hit_rect> rects;
  std::vector<gool::point> points;
};

hit_scene& scene() {
  // Built on the first call, which both benchmarks make before their timed loops.
  static hit_scene s;
  return s;
}

void ours_hit_test(benchmark::State& state) {
  hit_scene& s = scene();
  for (auto _ : state) {
    size_t found = 0;
    for (gool::point p : s.points) {
      gool::point at = p;
      // Any result but the root itself counts as found.
      found += s.root->find_element_at(nullptr, at, 1, true) != s.root.ptr();
    }
    benchmark::DoNotOptimize(found);
  }
}

void plain_hit_test(benchmark::State& state) {
  hit_scene& s = scene();
  for (auto _ : state) {
    size_t found = 0;
    for (gool::point p : s.points)
      for (const hit_rect& r : s.rects)
        if (p.x >= r.left && p.y >= r.top && p.x < r.right && p.y < r.bottom) {
          ++found;
          // Boxes do not overlap, so the first match is the only one; a point in a gap costs all
          // 10,000 comparisons.
          break;
        }
    benchmark::DoNotOptimize(found);
  }
}

}  // namespace

BENCHMARK(ours_hit_test)->Unit(benchmark::kMillisecond);
BENCHMARK(plain_hit_test)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // Must come before the first scene() call, which creates the elements.
  html::init_name_registries(true);
  return run_with_ratios(argc, argv, [](cpu_times& times) {
    times.print_ratio("100,000 hit tests over 10,000 boxes", "ours_hit_test", "plain_hit_test");
  });
}
