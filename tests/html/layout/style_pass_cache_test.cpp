// What a layout pass keeps per style: found again only within the pass and for the same kind,
// the style let go when the pass ends; and elements sharing a style still get edges and widths
// of their own where those rest on their containers.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "html/layout/layout_data.h"
#include "html/layout/style_pass_cache.h"
#include "html/style/style.h"
#include "layout_fixture.h"

namespace {

using layout_test::lay_out;

TEST(StylePassCache, KeptForThePassAndKindOnly) {
  html::style_pass_cache<int> cache;
  tool::handle<html::style> s(new html::style()), other(new html::style());
  auto any = [](int) { return true; };
  const int32_t held = s->get_ref_count();
  cache.keep(nullptr, s.ptr(), 0, 7);
  EXPECT_EQ(cache.find(nullptr, s.ptr(), 0, any), nullptr) << "nothing is kept outside a pass";
  {
    html::layout_pass pass;
    cache.keep(nullptr, s.ptr(), 0, 42);
    ASSERT_NE(cache.find(nullptr, s.ptr(), 0, any), nullptr);
    EXPECT_EQ(*cache.find(nullptr, s.ptr(), 0, any), 42);
    EXPECT_EQ(cache.find(nullptr, s.ptr(), 1, any), nullptr);
    EXPECT_EQ(cache.find(nullptr, other.ptr(), 0, any), nullptr);
    EXPECT_EQ(cache.find(nullptr, s.ptr(), 0, [](int v) { return v != 42; }), nullptr);
    EXPECT_EQ(s->get_ref_count(), held + 1);
  }
  EXPECT_EQ(s->get_ref_count(), held) << "the pass's end lets the style go";
  html::layout_pass next;
  EXPECT_EQ(cache.find(nullptr, s.ptr(), 0, any), nullptr) << "a new pass starts empty";
}

// Keeps an entry of each kind for styles whose kind-0 entries start at the same slot, as many
// as the slots they may take, and finds every one again. The styles' entries of the other kinds
// start where their slots meet neither the kind-0 group nor one another's: where they meet,
// the group is full and an entry goes, which the addresses the styles happen to get decide.
void expect_meeting_styles_stay(std::initializer_list<uint32_t> kinds) {
  using cache_type = html::style_pass_cache<int>;
  constexpr size_t slots = cache_type::slot_count;
  auto groups_meet = [](size_t a, size_t b) {
    size_t apart = (a + slots - b) % slots;
    return apart < cache_type::ways || slots - apart < cache_type::ways;
  };
  std::vector<tool::handle<html::style>> made, meeting;
  std::vector<size_t> taken;
  for (int i = 0; i < 4096 && meeting.size() < cache_type::ways; ++i) {
    made.emplace_back(new html::style());
    const html::style* s = made.back().ptr();
    size_t home = cache_type::home_of(made.front().ptr(), 0);
    if (cache_type::home_of(s, 0) != home) continue;
    std::vector<size_t> own;
    bool apart = true;
    for (uint32_t kind : kinds) {
      if (kind == 0) continue;
      size_t h = cache_type::home_of(s, kind);
      if (groups_meet(h, home)) apart = false;
      for (size_t t : taken) apart = apart && !groups_meet(h, t);
      own.push_back(h);
    }
    if (!apart) continue;
    taken.insert(taken.end(), own.begin(), own.end());
    meeting.push_back(made.back());
  }
  ASSERT_EQ(meeting.size(), cache_type::ways);
  cache_type cache;
  html::layout_pass pass;
  for (uint32_t kind : kinds)
    for (size_t i = 0; i < meeting.size(); ++i) cache.keep(nullptr, meeting[i].ptr(), kind, int(10 * kind + i));
  for (uint32_t kind : kinds)
    for (size_t i = 0; i < meeting.size(); ++i) {
      const int* found = cache.find(nullptr, meeting[i].ptr(), kind, [](int) { return true; });
      ASSERT_NE(found, nullptr) << "style " << i << " kind " << kind;
      EXPECT_EQ(*found, int(10 * kind + i));
    }
}

// Styles meeting in one slot are all found again: a list's rows and their children alternate
// without pushing each other out.
TEST(StylePassCache, StylesMeetingInOneSlotAllStay) { expect_meeting_styles_stay({0}); }

// The same styles with an entry for each axis (as box edges keep): the second kind of entry
// of a style does not take the slots the first kind of the others needs.
TEST(StylePassCache, MeetingStylesKeepEveryKind) { expect_meeting_styles_stay({0, 1}); }

// Cells of one style in columns of different widths: a percentage padding of their content
// (whose elements share a style too) rests on each cell's own width.
TEST(StylePassCache, SharedStylesKeepTheirOwnReferences) {
  layout_test::laid_out r = lay_out(
      "<style>td { padding: 0; } .p { padding-left: 10%; height: 4px; }</style>"
      "<table style='border-spacing:0'><tr>"
      "<td style='width:200px'><div class='p' id='a'></div></td>"
      "<td style='width:400px'><div class='p' id='b'></div></td>"
      "</tr></table>",
      800, 200);
  html::element* a = r.by_id(u"a");
  html::element* b = r.by_id(u"b");
  ASSERT_TRUE(a && b && a->has_layout_data() && b->has_layout_data());
  EXPECT_EQ(a->layout->paddings[0], 20);
  EXPECT_EQ(b->layout->paddings[0], 40);
}

// Inline blocks sized by a percentage, which the measuring gives their widths and the lines
// then lay out at those widths, also the one that wraps onto the next line.
TEST(StylePassCache, InlineBlocksKeepTheWidthsTheirLineGave) {
  layout_test::laid_out r = lay_out(
      "<style>body { margin: 0; } .row { width: 300px; } .row span { display: inline-block; width: 40%; }</style>"
      "<div class='row'><span>x</span><span>y</span><span>z</span></div>",
      800, 400);
  EXPECT_EQ(r.dump,
            "html kind=1 at 0,0 size 800x400\n"
            "  div.row kind=10 at 0,0 size 300x28\n"
            "    line at 0,0 size 240x14 baseline 11 chars 0-2 \"##\" items 0:- 0:-\n"
            "    line at 0,14 size 120x14 baseline 11 chars 2-3 \"#\" items 0:-\n"
            "    span kind=10 at 0,0 size 120x14\n"
            "      line at 0,0 size 7x14 baseline 11 chars 0-1 \"x\" items 0:DejaVu Sans\n"
            "    span kind=10 at 120,0 size 120x14\n"
            "      line at 0,0 size 7x14 baseline 11 chars 0-1 \"y\" items 0:DejaVu Sans\n"
            "    span kind=10 at 0,14 size 120x14\n"
            "      line at 0,0 size 6x14 baseline 11 chars 0-1 \"z\" items 0:DejaVu Sans\n");
}

}  // namespace
