// Block containers and the vertical flow, seen through box-tree dumps: margin collapsing between
// siblings and through a parent's edges, box-sizing modes, percentages and limits, flexible
// margins and heights, out-of-flow children, content alignment and calc() lengths.
#include <gtest/gtest.h>

#include "box_tree_dump.h"
#include "layout_fixture.h"

namespace {

struct block_case {
  const char* name;
  const char* markup;
};

TEST(BlockLayout, DocumentsLayOutAsExpected) {
  const block_case cases[] = {
      // 20 and -5 give 15; -5 after... 30 against 0 gives 30; the last bottom margin stays inside
      // the bordered container.
      {"block_sibling_margins",
       "<div style='width:300px;border:1px solid'>"
       "<div id=a style='height:40px;margin-bottom:20px'></div>"
       "<div id=b style='height:40px;margin-top:-5px'></div>"
       "<div id=c style='height:10px;margin-top:30px;margin-bottom:8px'></div></div>"},
      // Negative margins: the most negative wins.
      {"block_negative_margins",
       "<div><div id=a style='height:10px;margin-bottom:-10px'></div><div id=b style='height:10px;margin-top:-4px'></div></div>"},
      // A first child's top margin collapses through a parent without border or padding; a
      // padded parent keeps it inside.
      {"block_margin_through_parent",
       "<div id=open style='margin-top:10px'><div style='margin-top:20px;height:10px'></div></div>"
       "<div id=padded style='padding-top:5px;margin-top:10px'><div style='margin-top:20px;height:10px'></div></div>"},
      // Through the body too: its margin and its first child's collapse into the larger, above the
      // body, where none of them was lost; a second child's margin stays between the two.
      {"block_margin_through_body",
       "<body style='margin:8px'><div id=first style='margin-top:21px;height:10px'></div>"
       "<div id=second style='margin-top:4px;height:10px'></div></body>"},
      // Box sizing: content-box adds the edges outside, border-box counts them inside, and
      // scrolling overflow makes padding-box.
      {"block_box_sizing",
       "<div id=content style='width:200px;height:50px;padding:10px;border:2px solid'></div>"
       "<div id=border style='box-sizing:border-box;width:200px;height:50px;padding:10px;border:2px solid'></div>"
       "<div id=scroll style='overflow-y:auto;width:200px;height:50px;padding:10px;border:2px solid'></div>"},
      // Percentages of the container, the lower limit winning over the upper one, and limits
      // on an auto width.
      {"block_limits",
       "<div style='width:400px'><div id=half style='width:50%;height:10px'></div>"
       "<div id=minwins style='min-width:300px;max-width:200px;height:10px'></div>"
       "<div id=capped style='max-width:120px;height:10px'></div>"
       "<div id=margins style='margin:0 10px;height:10px'></div></div>"},
      // A flexible left margin takes the free space: the box goes to the right; both flexible
      // centre it.
      {"block_flexible_margins",
       "<div style='width:500px'><div id=right style='margin-left:1*;width:200px;height:10px'></div>"
       "<div id=centre style='margin-left:1*;margin-right:1*;width:100px;height:10px'></div></div>"},
      // An absolutely positioned child between two in-flow ones takes no space.
      {"block_absolute_between",
       "<div style='position:relative'><div id=a style='height:20px'></div>"
       "<div id=abs style='position:absolute;height:50px;width:50px;margin-top:3px'></div>"
       "<div id=b style='height:20px'></div></div>"},
      // Flexible heights share the free height of a vertical flow by weight.
      {"block_flex_heights",
       "<div style='flow:vertical;height:100px'><div id=fixed style='height:10px'></div>"
       "<div id=one style='height:1*'></div><div id=two style='height:2*'></div></div>"},
      // An "auto" top margin between two siblings stands for 12pt.
      {"block_auto_margin",
       "<div><div style='height:10px'></div><div id=auto style='height:10px;margin-top:auto'></div></div>"},
      // Content alignment: centred children of a wider container; vertically centred and
      // bottom-aligned content of a taller vertical flow.
      {"block_alignment",
       "<div style='width:300px;content-horizontal-align:center'><div style='width:100px;height:10px'></div></div>"
       "<div style='flow:vertical;height:100px;content-vertical-align:middle'><div style='height:40px'></div></div>"
       "<div style='flow:vertical;height:100px;content-vertical-align:bottom'><div style='height:40px'></div></div>"},
      // "max-width: 100%" caps a block picture and a table at their own widths; it does not
      // stretch them to the container.
      {"block_max_width_bounds",
       "<div style='width:300px'><table id=t style='max-width:100%'><tr><td style='width:40px;height:10px'></td></tr></table>"
       "<img id=pic style='display:block;max-width:100%'></div>"},
      // calc(): var() finds an ancestor's variable; the ems of a calc() font size are the
      // parent's, and the ems under it that size; one that gives no size (a product with a
      // variable holding an expression) leaves the parent's.
      {"block_calc_lengths",
       "<div style='--gap:40px;--size:calc(2 * 8px);font-size:10px'><div id=var style='width:calc(var(--gap) + 2em);height:10px'></div>"
       "<p id=font style='font-size:calc(2em + 2px);margin:0'><span id=em style='display:inline-block;width:5em;height:10px'></span></p>"
       "<p id=product style='font-size:calc(0.5em * var(--size));margin:0'><span id=kept style='display:inline-block;width:5em;height:10px'></span></p></div>"},
  };
  for (const block_case& c : cases) {
    layout_test::laid_out r = layout_test::lay_out(c.markup, 600, 400);
    EXPECT_EQ(box_tree::compare_with_file(c.name, r.dump), "") << c.markup;
  }
}

// Edges resolved more than once in a pass (measured without a reference, laid out against the
// container, written over by the flexible margins) come out as when resolved once; the next
// pass at another width takes percentages of that width.
TEST(BlockLayout, EdgesFollowEachPassWidth) {
  const char* markup =
      "<style>body { margin: 0 }</style>"
      "<div><span id=shrunk style='display:inline-block;padding:0 10%;border:2px solid'>text</span>"
      "<div id=pushed style='margin-left:1*;width:100px;padding:5%;height:10px'></div>"
      "<p id=em style='margin:1em 2em;font-size:10px'>x</p></div>";
  layout_test::laid_out r = layout_test::lay_out(markup, 600, 400);
  EXPECT_EQ(box_tree::compare_with_file("block_edges_at_600", r.dump), "");
  r.doc->layout_as_root(r.view.ptr(), {300, 400});
  EXPECT_EQ(box_tree::compare_with_file("block_edges_at_300", box_tree::dump(r.view.ptr(), r.doc.ptr())), "");
}

}  // namespace
