// Element geometry as scripts read it, in units of 1/96 inch, checked against the box-tree dump at
// 96 and 144 pixels an inch; scrolling at once, by request (animated on the manual clock) and into
// view; the element and the text position under a point; and coordinates that are no numbers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <regex>
#include <sstream>
#include <string>

#include "box_tree_text.h"
#include "html/markup/attribute_names.h"
#include "tool/text/text_ops.h"
#include "winapi_testing.h"
#include "xdomjs/dom/range.h"
#include "xdomjs/runtime/dom_classes.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/script_view_fixture.h"
#include "xdomjs/shaping_view.h"

namespace {

using script_test::expect_evals;
using script_test::scripted_page;
using script_test::shaping_view;

// The paddings, borders and margins of #box differ by side so that a mixed-up edge changes a
// result. #scroller has its scroll animation turned off, so a new position can be read back at
// once; #smooth leaves it at the default and needs the clock to move.
const char* measured_page =
    "<html><head><style>body { margin: 0 } div { display: block }"
    "#frame { position: relative; margin: 10px; padding: 5px; border: 3px solid; width: 150px; height: 90px }"
    "#box { margin: 4px 6px; padding: 2px 7px; border: 1px solid; border-left-width: 4px; width: 60px; height: 30px }"
    "#wide { width: 100px; height: 20px }"
    "#scroller { width: 100px; height: 50px; overflow: auto; border: 2px solid;"
    "  scroll-manner-x: scroll-manner(animation: false); scroll-manner-y: scroll-manner(animation: false) }"
    "#smooth { width: 100px; height: 50px; overflow: auto }"
    "#tall { width: 300px; height: 400px }"
    "</style></head><body><div id=frame><div id=box>text</div></div><div id=wide></div>"
    "<div id=scroller><div id=tall></div></div>"
    "<div id=smooth><div style='height: 1000px'></div></div></body></html>";

// One box of the dump: content origin in the layout parent's content, content size, borders and
// paddings (left, top, right, bottom).
struct dumped_box {
  int x = 0, y = 0, width = 0, height = 0;
  int border[4] = {}, padding[4] = {};
  // Indexes 0 and 2 are the left and right edges, 1 and 3 the top and bottom. For #box at 96
  // pixels an inch this gives 60 + 4 + 1 + 7 + 7 = 79, and the height below gives 30 + 1 + 1 + 2 +
  // 2 = 36.
  int border_width() const { return width + border[0] + border[2] + padding[0] + padding[2]; }
  int border_height() const { return height + border[1] + border[3] + padding[1] + padding[3]; }
};

// Returns the first box of that name. The name goes into the regular expression as it is, so it
// must hold no characters special to one; "div#box" is fine.
dumped_box find_box(const std::string& dump, const std::string& name) {
  dumped_box b;
  std::istringstream lines(dump);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    // The blank before the name and " kind=" after it make the match exact, so a longer name that
    // begins the same is not taken. Positions may be negative, sizes may not.
    if (!std::regex_search(line, m, std::regex(" " + name + " kind=\\d+ at (-?\\d+),(-?\\d+) size (\\d+)x(\\d+)")))
      continue;
    // This assignment also resets the edges to zero, so it has to come before they are read.
    b = {std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])};
    // "out" is a pointer to the array inside b, so the loop fills b directly. A label missing from
    // the line leaves its four edges at 0.
    for (auto [label, out] : {std::pair{"border", b.border}, std::pair{"padding", b.padding}})
      if (std::regex_search(line, m, std::regex(std::string(" ") + label + "=(\\d+),(\\d+),(\\d+),(\\d+)")))
        for (int i = 0; i < 4; ++i) out[i] = std::stoi(m[i + 1]);
    return b;
  }
  // ADD_FAILURE is used because the function returns a value, which the fatal assertions do not
  // allow. The caller goes on with a box of zeros, and the printed dump shows what was there.
  ADD_FAILURE() << name << " not in the dump:\n" << dump;
  return b;
}

// Text that does not start with a number, such as "undefined", makes std::stod throw, which fails
// the test.
double number(scripted_page& page, const std::string& expression) { return std::stod(page.eval(expression.c_str())); }

class laid_out_page : public scripted_page {
public:
  explicit laid_out_page(int dpi, const char* markup = measured_page)
      : scripted_page(markup, "http://app/page.htm", new shaping_view()) {
    // Resolution and size are set before any script measures the page, so each measurement is made
    // at the requested pixels per inch.
    view->set_resolution(dpi, dpi);
    view->on_size({400, 600});
    // err() returns the result as text or the error as "Name: message", so one string comparison
    // covers both outcomes.
    eval("var $id = id => document.getElementById(id);"
         "function err(f) { try { return String(f()) } catch (e) { return e.constructor.name + ': ' + e.message } }");
  }
};

TEST(ElementGeometry, BoxesAgreeWithTheDumpAtBothResolutions) {
  for (int dpi : {96, 144}) {
    laid_out_page page(dpi);
    // Asks for a measurement before the dump is taken, so that the dump and the values read later
    // describe the same layout.
    page.eval("$id('box').offsetWidth");
    std::string dump = box_tree::dump(page.view.ptr(), page.doc.ptr());
    dumped_box frame = find_box(dump, "div#frame"), box = find_box(dump, "div#box");
    // Turns the dump's device pixels into the script's units: at 144 it is 2/3, so 150 pixels read
    // as 100.
    const double scale = 96.0 / dpi;
    // The box's border box from the frame's padding box, and from the document (the frame's
    // content origin is its position in the dump, body and html being at 0,0).
    double from_frame_x = frame.padding[0] + box.x - box.border[0] - box.padding[0];
    // Goes from the content origin back out to the border edge. At 96 pixels an inch box.y is
    // margin 4 + border 1 + padding 2 = 7, so the result is 5 + 7 - 1 - 2 = 9, the frame's padding
    // plus the box's margin.
    double from_frame_y = frame.padding[1] + box.y - box.border[1] - box.padding[1];
    // The pixels column is in device pixels. The bounding rectangle rows take the frame's padding
    // off again, because frame.x and frame.y already point at its content. The rows written as a
    // size times dpi / 96 cancel the scale and come out as the style's own number, such as 400.
    struct expectation {
      const char* expression;
      double pixels;
    } cases[] = {
        {"$id('box').offsetWidth", double(box.border_width())},
        {"$id('box').offsetHeight", double(box.border_height())},
        {"$id('box').offsetLeft", from_frame_x},
        {"$id('box').offsetTop", from_frame_y},
        {"$id('box').clientLeft", double(box.border[0])},
        {"$id('box').clientTop", double(box.border[1])},
        {"$id('box').getBoundingClientRect().left", frame.x + from_frame_x - frame.padding[0]},
        {"$id('box').getBoundingClientRect().top", frame.y + from_frame_y - frame.padding[1]},
        {"$id('box').getBoundingClientRect().width", double(box.border_width())},
        {"$id('box').offsetBox.width", double(box.border_width())},
        {"$id('box').offsetBox.left", from_frame_x},
        {"$id('box').clientBox.left", double(box.border[0])},
        {"$id('scroller').scrollHeight", 400.0 * dpi / 96},
        {"$id('scroller').scrollSize.width", 300.0 * dpi / 96},
        {"$id('wide').offsetWidth", 100.0 * dpi / 96},
    };
    for (const expectation& c : cases)
      EXPECT_NEAR(number(page, c.expression), c.pixels * scale, 1e-4) << c.expression << " at " << dpi << "\n" << dump;
    if (dpi == 144) EXPECT_EQ(page.eval("$id('wide').offsetWidth"), "100") << "150 device pixels";
    // clientWidth is the content width alone, 60 without the 7 of padding on each side. Each call
    // of getBoundingClientRect makes a new object, so script may keep one without seeing it
    // change.
    expect_evals(page, {
        {"$id('box').offsetParent.id + ' ' + $id('frame').offsetParent.tag", "frame html"},
        {"$id('box').getBoundingClientRect() !== $id('box').getBoundingClientRect()", "true"},
        {"[$id('box').clientWidth, $id('box').clientHeight].map(Math.round).join()", "60,30"},
    });
  }
}

TEST(ElementGeometry, ScrollAccessors) {
  for (int dpi : {96, 144}) {
    laid_out_page page(dpi);
    page.eval("var sc = $id('scroller');");
    // The positions set here are even, so they are whole device pixels at 144 too (10 is 15, 30 is
    // 45) and read back exactly. Positions out of range are clamped to 0 and to scrollHeight -
    // clientHeight; the upper end is compared within 1 to allow for rounding. A refused value
    // leaves the position as it was.
    expect_evals(page, {
        {"sc.scrollTop = '10'; sc.scrollTop", "10"},
        {"err(() => { sc.scrollTop = Symbol() }) + ' ' + sc.scrollTop", "TypeError: number expected 10"},
        {"sc.scrollLeft = 20; [sc.scrollLeft, sc.scrollTop].join()", "20,10"},
        {"sc.scrollPosition = [4, 30]; [sc.scrollPosition.x, sc.scrollPosition.y].join()", "4,30"},
        {"err(() => { sc.scrollPosition = 'far' }) + ' ' + sc.scrollTop", "TypeError: Cannot coerce the value to point 30"},
        {"sc.scrollTop = 1e6; Math.abs(sc.scrollTop - (sc.scrollHeight - sc.clientHeight)) < 1", "true"},
        {"sc.scrollTop = -5; sc.scrollTop", "0"},
    });
  }
}

// "scrollTo" and "scrollBy" answer whether the position read back still differs from the target.
TEST(ElementGeometry, ScrollRequestsAtOnce) {
  laid_out_page page(96);
  page.eval("var sc = $id('scroller');");
  // The rows continue from each other's position. scrollTo(5) treats the missing second number as
  // 0, but an object without "left" keeps the current one. A target past the end is clamped, so
  // 5000 answers true. The second argument is converted even when the first is an object, and a
  // refused argument leaves scrollTop at 250.
  expect_evals(page, {
      {"[sc.scrollTo(10, 40), sc.scrollLeft, sc.scrollTop].join()", "false,10,40"},
      {"[sc.scrollTo(5), sc.scrollLeft, sc.scrollTop].join()", "false,5,0"},
      {"sc.scrollTo(0, 40); [sc.scrollTo({top: 20}), sc.scrollTop].join()", "false,20"},
      {"sc.scrollLeft = 30; sc.scrollTo({top: 25}); [sc.scrollLeft, sc.scrollTop].join()", "30,25"},
      {"sc.scrollTo({left: 7, behavior: 'instant'}); [sc.scrollLeft, sc.scrollTop].join()", "7,25"},
      {"sc.scrollTo({position: [1, 2]}); [sc.scrollLeft, sc.scrollTop].join()", "1,2"},
      {"[sc.scrollTo(0, 5000), sc.scrollTop === sc.scrollHeight - sc.clientHeight].join()", "true,true"},
      {"var end = sc.scrollTop; [sc.scrollBy(3, -10), sc.scrollLeft, end - sc.scrollTop].join()", "false,3,10"},
      {"[sc.scrollBy(0, 100), sc.scrollTop === end].join()", "true,true"},
      {"sc.scrollTop = 300; [sc.scrollBy({top: -50}), sc.scrollLeft, sc.scrollTop].join()", "false,3,250"},
      {"err(() => sc.scrollTo(Symbol())) + ' ' + err(() => sc.scrollBy(1, Symbol())) + ' ' + sc.scrollTop",
       "TypeError: number expected TypeError: number expected 250"},
      {"err(() => sc.scrollTo({top: Symbol()})) + ' ' + err(() => sc.scrollTo({position: 'x'}))",
       "TypeError: number expected TypeError: Cannot coerce the value to point"},
      {"err(() => sc.scrollTo({top: 1}, Symbol())) + ' ' + sc.scrollTop", "TypeError: number expected 250"},
  });
}

// Smooth requests move the position frame by frame on the manual clock and end at the target.
TEST(ElementGeometry, SmoothScrollRequestsRunOnTheClock) {
  // The manual clock makes the frame count independent of the machine's speed. It is switched off
  // again at the end so that later tests do not run on a stopped clock.
  winapi_testing::use_manual_clock(true);
  // The first two requests need "behavior: 'smooth'" to override the style of #scroller, which
  // turns animation off; the last two name no behavior and animate by default. Each starts from 0
  // on a fresh page, so the scrollBy distances are also the targets.
  struct smooth_case {
    const char* request;
    int target;
  } cases[] = {
      {"$id('scroller').scrollTo({top: 300, behavior: 'smooth'})", 300},
      {"$id('scroller').scrollBy({top: 200, behavior: 'smooth'})", 200},
      {"$id('smooth').scrollBy(0, 250)", 250},
      {"$id('smooth').scrollTo({top: 120})", 120},
  };
  for (const smooth_case& c : cases) {
    laid_out_page page(96);
    // The answer is true because the position has not reached the target when the call returns.
    EXPECT_EQ(page.eval(c.request), "true") << c.request;
    // The closing parenthesis matters: "behavior: 'smooth'})" has a brace after the quote, so only
    // $id('smooth') matches.
    std::string id = std::strstr(c.request, "smooth')") ? "smooth" : "scroller";
    std::string read = "$id('" + id + "').scrollTop";
    // Starting at -1 lets a first reading of 0 pass the check that the position never goes back.
    // The limit of 200 frames, 3200 ms, ends the loop if the target is never reached.
    int frames = 0, last = -1;
    for (; frames < 200 && last != c.target; ++frames) {
      winapi_testing::advance_clock(16);
      page.view->step_animations(page.view->get_time());
      // std::stoi drops a fraction, so a position between two units counts as the lower one.
      int now = std::stoi(page.eval(read.c_str()));
      EXPECT_GE(now, last) << c.request;
      last = now;
    }
    EXPECT_EQ(last, c.target) << c.request;
    // A jump straight to the target would end the loop after one frame, so a count above 2 shows
    // that the scrolling was really animated.
    EXPECT_GT(frames, 2) << c.request << " took no frames";
  }
  winapi_testing::use_manual_clock(false);
}

TEST(ElementGeometry, ScrollIntoViewAlignsAsAsked) {
  // Each row is 40 high and the target is the fifth, so it spans 160 to 200 in a list that shows
  // 100. The content is 320 high, which lets the list scroll far enough to put the target at its
  // top.
  const char* list_page =
      "<html><head><style>body { margin: 0 } div { display: block }"
      "#list { height: 100px; overflow: auto; scroll-manner-y: scroll-manner(animation: false) }"
      "#list > div { height: 40px }</style></head><body><div id=list>"
      "<div></div><div></div><div></div><div></div><div id=target></div><div></div><div></div><div></div>"
      "</div></body></html>";
  // Aligned to the top, the list goes to 160. Otherwise it scrolls only as far as needed to show
  // the target's lower edge, 200 - 100 = 100. The bare string 'start' is not read as the block
  // option and behaves like no argument.
  struct into_view_case {
    const char* call;
    const char* top;
  } cases[] = {
      {"$id('target').scrollIntoView(true)", "160"},
      {"$id('target').scrollIntoView({block: 'start'})", "160"},
      {"$id('target').scrollIntoView()", "100"},
      {"$id('target').scrollIntoView(false)", "100"},
      {"$id('target').scrollIntoView('start')", "100"},
  };
  for (const into_view_case& c : cases) {
    laid_out_page page(96, list_page);
    EXPECT_EQ(page.eval(c.call), "true") << c.call;
    // The position is read only after an idle pass, so a scroll that is put off until then is
    // counted too.
    page.view->on_idle();
    EXPECT_EQ(page.eval("$id('list').scrollTop"), c.top) << c.call;
  }
  laid_out_page page(96, list_page);
  EXPECT_EQ(page.eval("Element.create('p').scrollIntoView(true)"), "false") << "no view";
}

// The absolute box covers 200 to 240 across and 50 to 80 down, away from the line of text, which
// leaves points inside #hit that belong to neither child.
const char* hit_page =
    "<html><head><style>body { margin: 0 } div, p { display: block; margin: 0 }"
    "#hit { position: relative; overflow: hidden; width: 300px; height: 100px }"
    "#abs { position: absolute; left: 200px; top: 50px; width: 40px; height: 30px }"
    "</style></head><body><div id=hit><p id=line>Hello <b id=bold>bold</b> world</p><div id=abs></div></div>"
    "</body></html>";

TEST(ElementGeometry, ElementFromPoint) {
  for (int dpi : {96, 144}) {
    laid_out_page page(dpi, hit_page);
    // The methods take points relative to the receiving element, so the document position of #hit
    // is subtracted. bx and by are the middle of the bold word, found from its measured box
    // because its place depends on the text's widths.
    page.eval("var hit = $id('hit');"
              "var b = $id('bold').getBoundingClientRect(), h = hit.getBoundingClientRect();"
              "var bx = b.left - h.left + b.width / 2, by = b.top - h.top + b.height / 2;");
    // Without the flag a point beside every box finds the nearest child.
    expect_evals(page, {
        {"hit.elementFromPoint(210, 60).id + ' ' + hit.elementFromPoint(210, 60, true).id", "abs abs"},
        {"hit.elementFromPoint(bx, by).id + ' ' + hit.elementFromPoint(bx, by, 1).id", "bold bold"},
        {"hit.elementFromPoint(1, by).id", "line"},
        {"hit.elementFromPoint(100, 90, true).id + ' ' + hit.elementFromPoint(100, 90).id", "hit line"},
        {"hit.elementFromPoint(500, 500, true) + ' ' + hit.elementFromPoint(500, 500, null).id", "null line"},
        {"$id('abs').elementFromPoint(5, 5, true).id + ' ' + $id('abs').elementFromPoint().id", "abs abs"},
        // from an element that is no positioning root: the positioned boxes inside it
        {"document.body.elementFromPoint(100, 90, true).id + ' ' + document.body.elementFromPoint(210, 60, true).id", "hit abs"},
    });
  }
}

// The range's one position, read from the native range behind the script object.
std::string range_position(scripted_page& page, const char* expression) {
  // r owns the script object for the rest of the function; the native range below is only borrowed
  // from it and must not be used after r is gone.
  qjs::hvalue r = qjs::hvalue::adopt(page.ctx->eval_script(tool::chars(expression), "range.js"));
  auto* native = static_cast<qjs::range*>(qjs::payload_of(r.get(), qjs::dom_class::range));
  // When the result is no range, the expression is evaluated again and its text returned, so a
  // failed comparison shows what came back, such as null.
  if (!native) return page.eval(expression);
  // A point gives a collapsed range: both ends must name the same node and the same offset, so
  // reading the start alone is enough below.
  EXPECT_EQ(native->start.target.ptr(), native->end.target.ptr());
  EXPECT_EQ(native->start.caret_offset(), native->end.caret_offset());
  html::node* n = native->start.target.ptr();
  html::element* parent = n ? n->parent() : nullptr;
  // A text node has no attributes, so the id of its parent element tells which text was hit.
  tool::ustring id = parent ? parent->attributes.get(html::attribute::id_id) : tool::ustring();
  std::string text = tool::to_utf8_bom(n ? n->get_text() : tool::ustring(), false).c_str();
  return text + " in " + std::string(tool::to_utf8_bom(id.to_slice(), false).c_str()) + " at " +
         std::to_string(native->start.caret_offset());
}

TEST(ElementGeometry, RangeFromPoint) {
  laid_out_page page(96, hit_page);
  page.eval("var hit = $id('hit');"
            "var b = $id('bold').getBoundingClientRect(), h = hit.getBoundingClientRect();");
  // The double blank is right: one ends the text "Hello " and one comes before "in". In the bold
  // word a point just inside the left edge gives 0 and one just inside the right edge gives 4, the
  // word's length, so the nearer side of a letter decides.
  EXPECT_EQ(range_position(page, "hit.rangeFromPoint(0, 2)"), "Hello  in line at 0");
  EXPECT_EQ(range_position(page, "hit.rangeFromPoint(b.left - h.left + 1, b.top - h.top + 2)"), "bold in bold at 0");
  EXPECT_EQ(range_position(page, "hit.rangeFromPoint(b.right - h.left - 1, b.top - h.top + 2)"), "bold in bold at 4");
  // Each call makes its own range, so changing one does not move another, and an element without a
  // view gives null.
  expect_evals(page, {
      {"Object.getPrototypeOf(hit.rangeFromPoint(1, 1)) === Object.getPrototypeOf(document.createRange())", "true"},
      {"hit.rangeFromPoint(1, 1) !== hit.rangeFromPoint(1, 1)", "true"},
      {"Element.create('p').rangeFromPoint(1, 1)", "null"},
  });
}

// Coordinates that are no numbers, or no finite ones, never crash: NaN and infinities convert as
// the resolution's truncation says, symbols refuse.
TEST(ElementGeometry, CoordinatesThatAreNoNumbers) {
  laid_out_page page(144, hit_page);
  page.eval("var hit = $id('hit'), P = Element.prototype;");
  // Every value goes through every call on the same page, so each call also has to cope with
  // whatever position the earlier ones left behind.
  for (const char* value : {"NaN", "Infinity", "-Infinity", "1e300", "-1e300", "'abc'", "{}", "[]", "null"}) {
    for (const char* call : {"hit.elementFromPoint(%s, %s)", "hit.elementFromPoint(%s, 1, true)", "hit.rangeFromPoint(%s, %s)",
                             "hit.scrollTo(%s, %s)", "hit.scrollBy(%s, %s)", "hit.scrollTo({left: %s, top: %s})",
                             "hit.scrollTop = %s", "hit.scrollPosition = [%s, %s]", "hit.scrollIntoView(%s)"}) {
      char expression[200];
      // The value is passed twice for all the patterns; one with a single %s ignores the extra
      // argument, as C's formatting rules allow.
      std::snprintf(expression, sizeof expression, call, value, value);
      std::string result = page.eval(("err(() => " + std::string(expression) + ")").c_str());
      // err() puts the error's class name in front of its message, so the word "Error" in the text
      // marks a call that threw.
      EXPECT_EQ(result.find("Error"), std::string::npos) << expression << ": " << result;
    }
  }
  // A RangeError thrown inside valueOf is replaced by the conversion's own TypeError. scrollTo
  // converts its arguments before it looks at the receiver, so with both bad the number is what
  // gets reported. Element.prototype is accepted as a receiver and reads as zeros and null.
  expect_evals(page, {
      {"err(() => hit.elementFromPoint(Symbol()))", "TypeError: number expected"},
      {"err(() => hit.rangeFromPoint(1, Symbol()))", "TypeError: number expected"},
      {"err(() => hit.elementFromPoint({valueOf() { throw new RangeError('inner') }}))", "TypeError: number expected"},
      {"err(() => P.getBoundingClientRect.call(null))", "TypeError: Element expected"},
      {"err(() => Object.getOwnPropertyDescriptor(P, 'offsetWidth').get.call(null))", "TypeError: Element expected"},
      {"err(() => P.scrollTo.call(null, 1, 2))", "TypeError: Element expected"},
      {"err(() => P.scrollTo.call(null, Symbol()))", "TypeError: number expected"},
      {"P.offsetWidth + ' ' + P.scrollTop + ' ' + P.elementFromPoint(1, 1)", "0 0 null"},
  });
}

}  // namespace
