// The state object's geometry and Element's "box" in a window of the null display, at 96 and
// 144 DPI, against the box-tree dump of the same document; clipping by a scroller, lengths and
// pixels in DIPs, intrinsic sizes, point mapping, visibility, the mouse capture through the
// window and the put-off measuring of a large scroller on the testing clock.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "box_tree_lines.h"
#include "box_tree_text.h"
#include "html/behaviors/builtin_behaviors.h"
#include "html/layout/layout_data.h"
#include "xdomjs/script_window_fixture.h"

namespace {

// The four sides of inner's margin differ, and so do those of its padding, so swapped sides show
// up. At 96 DPI its border box is 50 + 3 + 5 + 8 = 66 wide and 30 + 2 + 1 + 8 = 41 high. near()
// flattens a number, a list or a Rect into one list of numbers; a different count or a difference
// of 1e-4 or more, NaN included, returns both lists as text.
const char* geometry_page =
    "<html style='margin:0;padding:0'><body style='margin:0;padding:0'>"
    "<div id=outer style='margin:7px 5px;padding:3px 4px;border:2px solid;width:200px;height:120px'>"
    "<div id=inner style='margin:9px 1px 6px 11px;padding:2px 5px 1px 3px;border:4px solid;width:50px;height:30px'>"
    "</div></div>"
    "<div id=pane style='overflow:auto;width:100px;height:60px'><div id=first style='height:20px'>a</div>"
    "<div id=half style='height:20px;margin-top:30px'>b</div><div id=gone style='height:20px;margin-top:40px'>c</div>"
    "</div><div id=veiled style='visibility:hidden'><p id=under>u</p></div>"
    "<table id=grid><tr><td>1</td></tr></table><p id=para style='width:100px'>some words to wrap in here</p>"
    "<script>var log = [];"
    "const [outer, inner, pane, half, gone, first, under, grid, para] ="
    "  ['outer', 'inner', 'pane', 'half', 'gone', 'first', 'under', 'grid', 'para'].map(id => document.getElementById(id));"
    "const s = inner.state;"
    "function near(got, want) { got = [].concat(got).map(v => typeof v === 'object' ? [v.left, v.top, v.right, v.bottom] : v).flat();"
    "  return got.length === want.length && got.every((g, i) => Math.abs(g - want[i]) < 1e-4) ? 'ok'"
    "    : JSON.stringify(got) + ' wanted ' + JSON.stringify(want); }"
    "</script></body></html>";

// Writes a script array. 17 significant digits carry a double over exactly, so none of near()'s
// tolerance is spent on the expected numbers.
std::string number_list_text(const std::vector<double>& v) {
  std::string out = "[";
  for (size_t i = 0; i < v.size(); ++i) {
    char text[40];
    snprintf(text, sizeof text, "%.17g", v[i]);
    out += (i ? "," : "") + std::string(text);
  }
  return out + "]";
}

class ElementStateGeometry : public ScriptWindowFixture {
protected:
  void SetUp() override {
    ScriptWindowFixture::SetUp();
    winapi_testing::reset_monitors();
    mswin::testing::add_dense_monitor();
  }
  void TearDown() override {
    ScriptWindowFixture::TearDown();
    winapi_testing::reset_monitors();
  }
  void on_dense_monitor() {
    SetWindowPos(w->get_hwnd(), nullptr, -2000, -1000, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    settle();
  }
  // The source's answer, which near() makes "ok" when the numbers match (a Rect holds floats).
  void expect_near(const std::string& source, std::vector<double> want) {
    EXPECT_EQ(eval(("near(" + source + ", " + number_list_text(want) + ")").c_str()), "ok") << source;
  }
};

TEST_F(ElementStateGeometry, BoxesAgainstTheBoxTreeAtBothResolutions) {
  open_page(geometry_page, 400, 500);
  // The order matters, since nothing moves the window back to the first monitor. The expected
  // numbers are read anew from the dump in each round, so the test holds whatever the layout
  // rounds to at that resolution.
  for (int dpi : {96, 144}) {
    if (dpi == 144) on_dense_monitor();
    ASSERT_EQ(w->get_resolution().x, dpi);
    box_tree::box_line b, o;
    for (const box_tree::box_line& line : box_tree::read_lines(box_tree::dump(w.ptr(), w->get_document()))) {
      if (line.name == "div#inner") b = line;
      if (line.name == "div#outer") o = line;
    }
    ASSERT_GT(b.width, 0) << dpi;
    // DIPs per device pixel: 1 at 96 DPI and 2/3 at 144, where 75 pixels are 50 DIPs.
    double k = 96.0 / dpi;
    // The dump's box is the content box, so these are the distances from it out to the border's
    // outer edge, in device pixels. The arrays run left, top, right, bottom.
    int l = b.padding[0] + b.border[0], t = b.padding[1] + b.border[1];
    int r = b.padding[2] + b.border[2], bt = b.padding[3] + b.border[3];
    int bw = b.width + l + r, bh = b.height + t + bt;
    POINT screen{0, 0};
    ClientToScreen(w->get_hwnd(), &screen);
    // Document coordinates serve as client coordinates here, which holds as long as the page is
    // not scrolled.
    int sx = screen.x + b.document_x, sy = screen.y + b.document_y;
    // Answers relative to 'inner' are whole DIPs, with the edges cut toward zero one by one. The
    // right side is then the difference of two cut edges: with a width of 75 and r of 14 at 144
    // DPI it is 59 - 50 = 9, not the 9.33 of 14 scaled.
    auto cut = [&](double v) { return double(int(v * k)); };
    std::string at = " at " + std::to_string(dpi);
    // With no arguments the state gives the content box in DIPs with its own corner as origin. For
    // 'window' and 'screen' the default is device pixels instead. The fourth argument overrides
    // either: true asks for device pixels, false for DIPs.
    expect_near("s.box()", {0, 0, b.width * k, b.height * k});
    expect_near("s.box('width', 'border')", {bw * k});
    expect_near("s.box('width', 'border', undefined, true)", {double(bw)});
    expect_near("s.box('dimension', 'padding')", {(b.width + b.padding[0] + b.padding[2]) * k, (b.height + b.padding[1] + b.padding[3]) * k});
    expect_near("s.box('xywh', 'border', 'window')", {double(b.document_x - l), double(b.document_y - t), double(bw), double(bh)});
    expect_near("s.box('xywh', 'border', 'window', false)", {(b.document_x - l) * k, (b.document_y - t) * k, bw * k, bh * k});
    expect_near("s.box('position', 'margin', 'parent')", {(b.x - l - b.margin[0]) * k, (b.y - t - b.margin[1]) * k});
    expect_near("s.box('position', 'inner', 'screen')", {double(sx), double(sy)});
    expect_near("s.box('left', 'border', 'inner')", {-cut(-l)});
    expect_near("s.box('edges', 'border', 'inner')", {-cut(-l), -cut(-t), cut(b.width + r) - cut(b.width), cut(b.height + bt) - cut(b.height)});
    expect_near("s.box('left', 'border', 'inner', true)", {double(l)});
    // An unknown box name is an empty box at the content corner: width 0, but still the corner's
    // position. An unknown relation falls back to the element itself.
    expect_near("s.box('width', 'bogus')", {0});
    expect_near("s.box('xywh', 'bogus', 'window')", {double(b.document_x), double(b.document_y), 0, 0});
    expect_near("s.box('ltrb', 'border', 'nowhere')", {-l * k, -t * k, (b.width + r) * k, (b.height + bt) * k});
    // Element's box: a Rect, in device pixels only for the screen unless asked.
    expect_near("inner.box('border', 'screen')", {double(sx - l), double(sy - t), double(sx + b.width + r), double(sy + b.height + bt)});
    expect_near("inner.box('border', 'screen', false)", {(sx - l) * k, (sy - t) * k, (sx + b.width + r) * k, (sy + b.height + bt) * k});
    expect_near("inner.box('border', 'window')", {(b.document_x - l) * k, (b.document_y - t) * k, (b.document_x + b.width + r) * k, (b.document_y + b.height + bt) * k});
    expect_near("inner.box()", {0, 0, b.width * k, b.height * k});
    expect_near("inner.box('nonsense')", {0, 0, 0, 0});
    expect_near("inner.box('nonsense', 'window')", {b.document_x * k, b.document_y * k, b.document_x * k, b.document_y * k});
    // With an element as the relation, the origin is that element's content corner, so the two
    // document positions are subtracted.
    expect_near("inner.box('inner', outer)", {double(b.document_x - o.document_x) * k, double(b.document_y - o.document_y) * k, (b.document_x - o.document_x + b.width) * k, (b.document_y - o.document_y + b.height) * k});
    EXPECT_EQ(eval("inner.box().constructor.name + ' ' + s.box('Size', 'border').constructor.name"), "Rect Size") << at;
    // Intrinsic sizes are device pixels as last measured, at any resolution.
    html::element* para = w->get_document()->find_by_id(u"para");
    // The order is min-content width and height, then max-content width and height. A max-content
    // height that is still unset in the layout data is reported as 0.
    EXPECT_EQ(eval("para.state.box('intrinsics').join()"),
              std::to_string(para->layout->min_content_width) + "," + std::to_string(para->layout->min_content_height) + "," +
                  std::to_string(para->layout->max_content_width) + "," +
                  std::to_string(para->layout->max_content_height == html::layout_data::unset ? 0 : para->layout->max_content_height))
        << at;
    EXPECT_EQ(eval("para.state.box('intrinsics').every(Number.isInteger)"), "true") << at;
    // Lengths and pixels in DIPs.
    expect_near("s.pixelsIn('50%', 'horizontal')", {b.width * k / 2});
    expect_near("s.pixelsIn('50%')", {b.height * k / 2});
    expect_near("[s.pixelsIn('1in', 'horizontal'), s.pixelsIn('12px', 'vertical'), s.pixelsIn('0')]", {96, 12, 0});
    // The way back: 96 device pixels are 96 DIPs at 96 DPI and 64 at 144. Text that is not a
    // number gives 0, and an unknown axis name still converts.
    expect_near("[s.dipsIn(96, 'horizontal'), s.dipsIn(96), s.dipsIn('abc'), s.dipsIn(-3, 'x')]", {96 * k, 96 * k, 0, -3 * k});
  }
}

TEST_F(ElementStateGeometry, ClippingVisibilityFlowAndSizes) {
  open_page(geometry_page, 400, 500);
  // pane is 60 high and its children lie at 0 to 20, 50 to 70 and 110 to 130: the first is in full
  // view (0), the second is cut at the bottom (8), the third is out of sight (15).
  EXPECT_EQ(eval("[first, half, gone, inner].map(e => e.state.occluded).join()"), "0,8,15,0");
  EXPECT_EQ(eval("[under.state.visible, under.state.hidden, inner.state.visible, inner.state.hidden].join()"),
            "false,true,true,false");
  EXPECT_EQ(eval("[grid.state.flow, para.state.flow].join()"), "table,text");
  // Measuring at another width must not disturb the layout, hence the box width before and after.
  // At 20 wide the words wrap into more height than at 1000. The string '20' is not taken as a
  // width and acts like no argument.
  EXPECT_EQ(eval("var before = para.state.box('width'); var narrow = para.state.contentHeight(20);"
                 "[para.state.box('width') === before, narrow > para.state.contentHeight(1000),"
                 " para.state.contentHeight('20') === para.state.contentHeight()].join()"),
            "true,true,true");
  EXPECT_EQ(eval("var [least, most] = para.state.contentWidths(); least > 0 && most > least"), "true");
  // A point must survive the round trip, and the local origin must map to the content corner in
  // the window.
  EXPECT_EQ(eval("var p = s.mapLocalToWindow(3, 4), q = s.mapWindowToLocal(p[0], p[1]);"
                 "near(q, [3, 4]) + ' ' + near(s.mapLocalToWindow(0, 0), s.box('position', 'inner', 'window', false))"),
            "ok ok");
}

// The boxes a scroller, an image and an editor add: the client area without the scrollbars,
// the scrolled content, the clip, the foreground image and the caret, which the editor gives in
// view coordinates and the box in the element's own.
TEST_F(ElementStateGeometry, ClientContentClipIconAndCaretBoxes) {
  html::register_builtin_behaviors();
  open_page("<html><body style='margin:0'><div id=pane style='overflow:auto;width:100px;height:60px'>"
            "<div style='height:200px;width:300px'>a</div></div><textarea id=ta style='width:100px;height:40px'>hello</textarea>"
            "<img id=pic style='foreground-image:url(data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==);"
            "width:20px;height:20px'><script>var log = []; const [pane, ta, pic] = ['pane', 'ta', 'pic'].map(id => document.getElementById(id));"
            "</script></body></html>",
            400, 300);
  // The content, 300 by 200, overflows both ways, so scrollbars bring the client area below 100 by
  // 60, while the inner box further down keeps the full size. c is a script global that the next
  // check reads.
  EXPECT_EQ(eval("var c = pane.state.box('ltrb', 'client'); [c[0], c[1], c[2] < 100, c[3] < 60].join()"), "0,0,true,true");
  EXPECT_EQ(eval("pane.state.box('ltrb', 'clip').join() === c.join()"), "true");
  EXPECT_EQ(eval("pane.state.box('dimension', 'content').join() + ' ' + pane.state.box('ltrb', 'inner', 'scroll').join()"),
            "300,200 0,0,100,60");
  EXPECT_EQ(eval("pic.state.box('ltrb', 'icon').join()"), "0,0,20,20");
  eval("ta.state.focus = true");
  gool::rect caret;
  ASSERT_TRUE(w->get_document()->find_by_id(u"ta")->behavior_caret_rect(w.ptr(), caret));
  EXPECT_EQ(eval("ta.state.box('ltrb', 'caret', 'window').join()"),
            std::to_string(caret.left) + "," + std::to_string(caret.top) + "," + std::to_string(caret.right) + "," +
                std::to_string(caret.bottom));
  EXPECT_EQ(eval("var k = ta.state.box('ltrb', 'caret', undefined, true); k[1] >= 0 && k[3] <= 40 && k[2] > k[0]"), "true")
      << "inside the editor";
  // An element without an editor has neither a caret nor a selection box, and answers with zeros
  // instead of throwing.
  EXPECT_EQ(eval("pane.state.box('ltrb', 'caret').join() + ' ' + pane.state.box('ltrb', 'selection').join()"), "0,0,0,0 0,0,0,0");
}

// A transition the hover starts makes the element animating until it ends.
TEST_F(ElementStateGeometry, AnimatingWhileATransitionRuns) {
  open_page("<html><head><style>#mover { width: 10px; transition: width 200ms linear } #mover:hover { width: 100px }"
            "</style></head><body><div id=mover>m</div><script>var log = []; const m = document.getElementById('mover').state;"
            "</script></body></html>");
  EXPECT_EQ(eval("m.animating + ' ' + JSON.stringify(m.animationType)"), "false \"\"");
  // The clock is then read at 20 ms, inside the 200 ms transition, and at 320 ms, after its end.
  eval("m.hover = true");
  advance(20);
  EXPECT_EQ(eval("m.animating + ' ' + m.animationType"), "true transition");
  advance(300);
  EXPECT_EQ(eval("m.animating + ' ' + JSON.stringify(m.animationType)"), "false \"\"");
}

// Only the boolean true or "strict" captures, through the window; anything else releases a
// capture this element holds, and only that.
TEST_F(ElementStateGeometry, CaptureGoesThroughTheWindow) {
  open_page(geometry_page, 400, 500);
  html::element* inner = w->get_document()->find_by_id(u"inner");
  // s is the state of inner. GetCapture() tells which window the system gives the mouse to,
  // w->get_capture() which element the view has it for; both are checked because one could change
  // without the other.
  EXPECT_EQ(eval("s.capture(true)"), "true");
  EXPECT_EQ(GetCapture(), w->get_hwnd());
  EXPECT_EQ(w->get_capture(), inner);
  EXPECT_EQ(eval("outer.state.capture(false)"), "true");
  EXPECT_EQ(w->get_capture(), inner) << "another element's release leaves it";
  // The string 'true' is not the boolean, so this releases inner's capture.
  eval("s.capture('true')");
  EXPECT_EQ(w->get_capture(), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
  eval("s.capture('strict')");
  EXPECT_EQ(w->get_capture(), inner);
  EXPECT_EQ(GetCapture(), w->get_hwnd());
  eval("s.capture()");
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ElementStateGeometry, DelayedMeasureOfALargeScrollerOnTheClock) {
  std::string markup = "<html><body><div id=big style='overflow:auto;height:100px'>";
  // 10000 rows are enough for the scroller to have its measuring put off; the paragraph beside it
  // has nothing to put off, so its request answers false.
  for (int i = 0; i < 10000; ++i) markup += "<div>x</div>";
  markup += "</div><p id=small>s</p></body></html>";
  open_page(markup, 300, 300);
  html::element* big = w->get_document()->find_by_id(u"big");
  EXPECT_EQ(eval("document.getElementById('small').state.requestDelayedMeasure(true)"), "false");
  EXPECT_EQ(eval("document.body.state.requestDelayedMeasure()"), "true") << "the scroller two levels down";
  EXPECT_TRUE(big->has_flag(html::flag::deferred_layout_pending));
  EXPECT_EQ(eval("document.body.state.requestDelayedMeasure()"), "false") << "already put off";
  // Stops 1 ms short, so that both sides of the 20 ms delay are checked.
  advance(19);
  EXPECT_TRUE(big->has_flag(html::flag::deferred_layout_pending));
  advance(1);
  EXPECT_FALSE(big->has_flag(html::flag::deferred_layout_pending)) << "measured at 20 ms";
}

}  // namespace
