// The Graphics2D member table and its conventions: names, lengths and shared functions, the
// chaining results, the keyword accessors, the paint setters' errors, and the silence of the
// members on an object without a drawing surface.
#include <cmath>

#include "graphics2d_fixture.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"

namespace {

using Graphics2DMembers = Graphics2DScript;

TEST_F(Graphics2DMembers, TableAndConventions) {
  open_surface();
  // A chained call returns another Graphics object than g, so the cases test its class and not its
  // identity. Keywords are read in any letter case and unknown ones fall back: 'wavy' gives butt,
  // a lineJoin of 7 gives miter, and the operation 'plus' reads back empty. JSON.stringify makes
  // an empty string show as a pair of quotes in the joined text, where undefined would leave
  // nothing.
  const script_case cases[] = {
      {"Object.prototype.toString.call(g)", "[object Graphics2D]"},
      {"const p = Graphics.prototype; [p.moveTo.length, p.quadraticCurveTo.length, p.arc.length, p.ellipse.length,"
       " p.clearRect.length, p.fill.length, p.setLineDash.length].join()",
       "1,10,6,8,4,2,2"},
      {"const q = Graphics.prototype; const d = n => Object.getOwnPropertyDescriptor(q, n);"
       " [q.setLineDash === q.setStrokeDash, d('lineWidth').set === d('strokeWidth').set,"
       " d('lineCap').enumerable, d('moveTo').enumerable].join()",
       "true,true,true,false"},
      {"const a = g.moveTo(1, 2); [a === g, a instanceof Graphics, a.lineTo(3, 4) instanceof Graphics].join()",
       "false,true,true"},
      {"g.lineCap = 'ROUND'; const c1 = g.lineCap; g.lineCap = 'wavy'; const c2 = g.lineCap; g.strokeCap = 'inherit';"
       " [c1, c2, g.lineCap].join()",
       "round,butt,inherit"},
      {"g.lineJoin = 'Bevel'; const j = g.strokeJoin; g.lineJoin = 7; [j, g.lineJoin].join()", "bevel,miter"},
      {"const a0 = g.globalAlpha; g.globalAlpha = 1.5; const a1 = g.globalAlpha; g.globalAlpha = 0;"
       " [a0, a1, g.globalAlpha].join()",
       "1,1,0"},
      {"g.globalCompositeOperation = 'XOR'; const c = g.globalCompositeOperation; g.globalCompositeOperation = 'plus';"
       " [c, JSON.stringify(g.globalCompositeOperation)].join()",
       "xor,\"\""},
      {"g.fillStyle = 'red'; g.strokeStyle = 'blue'; [JSON.stringify(g.fillStyle), JSON.stringify(g.strokeStyle), g.lineWidth].join()",
       "\"\",\"\",0"},
      {"[g.setLineDash([]), g.setLineDash([2, 3], 'x')].join()", "true,true"},
      {"[g.createLinearGradient.length, g.createRadialGradient(1, 2, 3) instanceof Graphics.Brush].join()", "4,true"},
      {"g.setLineDash('1 2')", "throws TypeError: Array expected"},
      {"g.setLineDash([1, Symbol()])", "throws TypeError: number expected"},
      {"g.lineWidth = Symbol()", "throws TypeError: number expected"},
      {"g.strokeStyle = { width: Symbol() }", "throws TypeError: number expected"},
      {"g.moveTo({})", "throws TypeError: Cannot coerce the value to point"},
      {"g.fillRect(1, 2, 3)", "throws TypeError: Cannot coerce paremters to rect"},
      {"Graphics.prototype.moveTo.call({}, 1, 2)", "throws TypeError: Graphics2D expected"},
  };
  expect_all(cases);
}

// An object without a surface records its path but draws and keeps no state.
TEST_F(Graphics2DMembers, WithoutSurface) {
  tool::handle<qjs::xgraphics> bare(new qjs::xgraphics(nullptr, nullptr, nullptr));
  publish("h", bare.ptr());
  // With no surface to take the dashes, setLineDash answers false where the table test gets true,
  // and lineCap reads as an empty string.
  const script_case cases[] = {
      {"h.moveTo(1, 2).lineTo(3, 4).arc(0, 0, 1, 0, 1); h.beginPath(); h.fill(); h.stroke(); h.clip(); 'ok'", "ok"},
      {"[h.setLineDash([1]), h.globalAlpha, JSON.stringify(h.lineCap), JSON.stringify(h.globalCompositeOperation)].join()",
       "false,1,\"\",\"normal\""},
  };
  expect_all(cases);
  // moveTo and lineTo record three words each and arc seven, 13 in all. They are still there after
  // beginPath, which does not clear the path of an object without a surface.
  EXPECT_EQ(bare->path.words().length(), 3u + 3u + 7u);
  // There is no bitmap to hand out, so the handle is empty.
  EXPECT_FALSE(bare->finish());
}

// An object that owns its bitmap gets its surface from its view's window: without a view none
// can be had, so drawing is silent, and ending drawing still hands out the bitmap untouched.
TEST_F(Graphics2DMembers, TargetImageWithoutView) {
  // Makes sure that the application exists, so that the missing view is what keeps the script from
  // drawing.
  ASSERT_TRUE(mswin::application::instance());
  tool::handle<gool::bitmap> target(new gool::bitmap({8, 8}, true, true));
  // A marker in the first pixel: the red of fillRect or a clearing of the bitmap would overwrite
  // it.
  target->pixels_for_write()[0] = 0xFF0000FF;
  tool::handle<qjs::xgraphics> owner(new qjs::xgraphics(nullptr, nullptr, nullptr));
  owner->target_image = target.ptr();
  publish("t", owner.ptr());
  EXPECT_EQ(run("t.fillStyle = 'red'; t.fillRect(0, 0, 8, 8); t.lineTo(1, 1); 'silent'"), "silent");
  EXPECT_FALSE(owner->graphics);
  // Compares pointers: the same bitmap comes back, not a copy.
  EXPECT_EQ(owner->finish().ptr(), target.ptr());
  EXPECT_EQ(target->pixels()[0], 0xFF0000FFu);
  EXPECT_EQ(target->pixels()[5], 0u);
  // The three words are lineTo's; fillRect adds none to the path.
  EXPECT_EQ(owner->path.words().length(), 3u);
}

}  // namespace

namespace {

TEST(Graphics2DAttributes, AttributeAsFloat) {
  // The number may follow spaces and ends at the first character that cannot continue it: "1e"
  // gives 1 because no digits follow the e, and "0x10" gives 0 because reading stops at the x.
  // INFINITY is the answer for no attribute, an empty one or one without a number, such as "px".
  struct row {
    const char16_t* text;  // null: no attribute
    float expected;
  } rows[] = {
      {nullptr, INFINITY}, {u"", INFINITY}, {u"  300px", 300}, {u"-12.5", -12.5f},
      {u"+4e2", 400}, {u"px", INFINITY}, {u"1e", 1}, {u"0x10", 0},
  };
  for (const row& r : rows) {
    html::element_handle e(new html::element(html::tag::id_div));
    // A null text leaves the attribute unset, a different case from one set to an empty string.
    if (r.text) e->attributes.set(html::attribute::id_width, tool::ustring(r.text));
    EXPECT_EQ(qjs::attribute_as_float(*e, html::attribute::id_width), r.expected) << (r.text ? "text" : "none");
  }
}

}  // namespace
