// Color: words, channels and CSS text both ways, the static makers (fractions, bytes, HSV, HSL,
// morphing), printing formats, and the channels of numbers beyond a byte (their low 8 bits,
// never undefined behaviour).
#include <gtest/gtest.h>

#include "value_script_fixture.h"

namespace {

using ColorValues = ValueScript;

// A colour word holds red in its low byte, then green, then blue, and the top byte is inverted
// alpha: 0x80FF0000 has B 255 and A 255 - 128 = 127, and 0x0000FF is opaque red. valueOf gives the
// word as a signed 32-bit number, hence -16777216 for 0xFF000000.
TEST_F(ColorValues, WordsChannelsAndText) {
  // Fractions are scaled by 255, but Color() rounds (0.5 gives 128) while Color.rgb() cuts (127).
  // Values beyond a byte keep their low 8 bits: 1.5 scales to 382, leaving 126, and RGB(300)
  // leaves 44. HSV input is clamped instead, so hsv(400, 2, 1) has the same word as hsv(359.99, 1,
  // 1), although == between the two objects is false.
  const script_case cases[] = {
      {"const red = Color(0x0000FF); [red.R, red.B, red.A, red, red.valueOf()].join()", "255,0,255,#ff0000,255"},
      {"const t = new Color(0xFF000000); [t.valueOf(), t.A, t.R].join()", "-16777216,0,0"},
      {"const b = Color(0x80FF0000); [b.B, b.A, b.a.toFixed(3)].join()", "255,127,0.498"},
      {"const c = Color('#ff000080'); [c, c.toString('rgba'), c.toString('RGB'), c.toString('hex'), c.toString('rgb')].join(' ')",
       "#ff000080 rgba(255,0,0,0.502) #ff0000  rgb(255,0,0)"},
      {"[Color(1, 0, 0), Color(0.5, 0.5, 0.5).R, Color.rgb(0.5, 0.5, 0.5).R, Color.rgb(1.5, 0, 0).R, Color(1, 2)].join()",
       "#ff0000,128,127,126,#000000"},
      {"[Color.RGB(255, 0, 0, 0).A, Color.RGB(255, 0, 0, null).A, Color.RGB(255, 0, 0, Symbol()).A, Color.RGB(300).R].join()",
       "0,255,255,44"},
      {"[Color.hsv(400, 2, 1) == Color.hsv(359.99, 1, 1), Color.hsv(400, 2, 1).valueOf() === Color.hsv(359.99, 1, 1).valueOf(),"
       " Color.hsv2rgb(120, 1, 1), Color.rgb2hsv(0, 0, 1, 0.5)].join(' ')",
       "false true 0,1,0,1 240,1,1,0.5"},
      {"[Color.morph('black', 'white', 0.5).R, Color.morph('black', 'white', 3), Color.morph(), Color('nonsense').valueOf()].join()",
       "127,#ffffff,#000000,-1"},
      {"[Color.hsl(0, 1, 0.5), Color('red').hsv, Color('#00ff00').hsl, Color.hsv(0, 0, 1, 0.5)].join(' ')",
       "#ff0000 0,1,1,1 120,1,0.49803921580314636,1 #ffffff7f"},
      {"[Color(), new Color('rgb(1,2,3)').toString('rgb'), Color.prototype.toString.call('blue'), Color.prototype.valueOf.call(5)].join()",
       "#000000,rgb(1,2,3),#0000ff,5"},
      {"[Color(1e300, -1e300, 0 / 0).valueOf(), Color.rgb(1e300, 1e20, -1e20).valueOf(), Color.hsv(0 / 0, 1, 1).valueOf()].join()",
       "255,65535,255"},
      {"[Graphics.Color === Color, Object.prototype.toString.call(Color()), Color(1) + 1].join()", "true,[object Graphics.Color],2"},
      {"Color(true)", "throws TypeError: Cannot coerce value to color"},
      {"Color.rgb(Symbol())", "throws TypeError: number expected"},
      {"Color.RGB({ valueOf() { throw 1; } })", "throws TypeError: int expected"},
  };
  expect_all(cases);
}

}  // namespace
