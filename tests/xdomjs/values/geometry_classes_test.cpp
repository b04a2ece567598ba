// The geometry coercions and argument readers in every accepted form and with their refusals,
// and the Rect, Point and Size classes: construction, members, operators (a number on either
// side), printing and errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tool/format/c_number.h"
#include "xdomjs/values/geometry_coercions.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/xcontext.h"
#include "value_script_fixture.h"

namespace {

using GeometryValues = ValueScript;

// A comma goes in front of a value only when the string already holds something, so {1, 2} gives
// "1,2" with no leading or trailing comma. Wrapping each number in std::string is what lets + join
// it to the plain literal before it.
std::string numbers(std::initializer_list<float> values) {
  std::string out;
  for (float v : values) out += (out.empty() ? "" : ",") + std::string(tool::c_number(v, true, 6).c_str());
  return out;
}

// The to_ names coerce the first argument alone, while the _args names hand the whole list to the
// context. The order matters to whoever reads a failure: the enumerator is printed as a number
// there, so "reader 3" is rect_args.
enum reader { to_rect, to_size, to_point, rect_args, size_args, point_args };

// What the reader makes of the arguments: the numbers it read, or its refusal's message.
std::string read(JSContext* ctx, reader r, qjs::js_args a) {
  // A context is built for each call, though only the three _args readers go through it; the
  // coercions need just the raw JSContext.
  qjs::xcontext xc(ctx);
  try {
    switch (r) {
      case to_rect:
      case rect_args: {
        // A coercion takes a[0] outright, so its row must supply at least one argument. The table
        // gives the empty list to point_args alone.
        gool::rectf v = r == to_rect ? qjs::js_to_rect(ctx, a[0]) : xc.get_rect_args(a);
        // The four edges are printed, not a corner and a size. That is why new Graphics.Rect(1, 2,
        // 3, 4) is expected as "1,2,4,6": right is 1 + 3 and bottom is 2 + 4.
        return numbers({v.left, v.top, v.right, v.bottom});
      }
      case to_size:
      case size_args: {
        gool::sizef v = r == to_size ? qjs::js_to_size(ctx, a[0]) : xc.get_size_args(a);
        return numbers({v.width, v.height});
      }
      // Both to_point and point_args land here, so an enumerator added later without a case of its
      // own would be read as a point.
      default: {
        gool::pointf v = r == to_point ? qjs::js_to_point(ctx, a[0]) : xc.get_point_args(a);
        return numbers({v.x, v.y});
      }
    }
  } catch (const qjs::om::error& e) {
    // A refusal comes back as plain text, in the same string that would have carried the numbers,
    // so one comparison serves both kinds of row.
    return e.what();
  }
}

// The same four numbers mean different things by form: inside one array they are edges, so [[1, 2,
// 3, 4]] gives 1,2,3,4, but as loose arguments they are a corner and a size, giving 1,2,4,6. Two
// points are opposite corners, while a point followed by an array is a corner and a size. Two
// loose numbers stand for a square: [3, 4] starts at 3,3 and ends at 3 + 4 = 7 on both axes.
TEST_F(GeometryValues, CoercionsAndReadersInEveryForm) {
  const char* const no_rect = "Cannot coerce the value to rect";
  const char* const no_size = "Cannot coerce the value to size";
  const char* const no_point = "Cannot coerce the value to point";
  struct reader_case {
    reader r;
    // Script source of an array whose elements become the separate arguments. A single array
    // argument therefore needs double brackets: "[[1, 2]]" passes one array, "[1, 2]" passes two
    // numbers.
    const char* args;
    // Either the comma-joined numbers or the exact text of the refusal.
    const char* expected;
  } cases[] = {
      {to_rect, "[new Graphics.Rect(1, 2, 3, 4)]", "1,2,4,6"},
      {to_rect, "[Graphics.Point(5, 6)]", "5,6,5,6"},
      {to_rect, "[Graphics.Size(7, 8)]", no_rect},
      {to_rect, "[[1, 2, 3, 4]]", "1,2,3,4"},
      {to_rect, "[[1, 2, 3]]", no_rect},
      {to_rect, "[[1, 2, 3, Symbol()]]", "number expected"},
      {to_rect, "[5]", no_rect},
      {to_size, "[Graphics.Size(7, 8)]", "7,8"},
      {to_size, "[Graphics.Point(5, 6)]", no_size},
      {to_size, "[[1, 2]]", "1,2"},
      {to_size, "[[1, 'x']]", "1,nan"},
      {to_size, "[5]", "5,5"},
      {to_size, "['5']", no_size},
      {to_size, "[new Number(5)]", no_size},
      {to_point, "[Graphics.Point(5, 6)]", "5,6"},
      {to_point, "[Graphics.Size(7, 8)]", "7,8"},
      {to_point, "[0.1]", "0.1,0.1"},
      {to_point, "[[1, 2, 3]]", no_point},
      {to_point, "[{x: 1, y: 2}]", no_point},
      {to_point, "[new Graphics.Rect()]", no_point},
      {rect_args, "[[1, 2, 3, 4]]", "1,2,3,4"},
      {rect_args, "[Graphics.Point(1, 2), Graphics.Point(3, 4)]", "1,2,3,4"},
      {rect_args, "[Graphics.Point(1, 2), [3, 4]]", "1,2,4,6"},
      {rect_args, "[[1, 2], Graphics.Size(3, 4)]", "1,2,4,6"},
      {rect_args, "[1, 2, 3, 4]", "1,2,4,6"},
      {rect_args, "[1, 2, 3, Symbol()]", "number expected"},
      {rect_args, "[1, 2, 3]", "Cannot coerce paremters to rect"},
      {rect_args, "[3, 4]", "3,3,7,7"},
      {size_args, "[3, 4]", "3,4"},
      {size_args, "[1, 2, 3]", "1,1"},
      {size_args, "[[1, 2], 9]", "1,2"},
      {size_args, "[3, '4']", "3,3"},
      {point_args, "[3, 4]", "3,4"},
      {point_args, "[Graphics.Size(1, 2), 5]", "1,2"},
      {point_args, "[]", no_point},
  };
  for (const reader_case& c : cases) {
    qjs::hvalue array = eval(c.args);
    int64_t n = 0;
    JS_GetLength64(ctx, array.get(), &n);
    std::vector<JSValue> items;
    // JS_GetPropertyUint32 returns a reference the caller owns, so each element gathered here has
    // to be released once the reader is done.
    for (int64_t i = 0; i < n; ++i) items.push_back(JS_GetPropertyUint32(ctx, array.get(), uint32_t(i)));
    // The values must still be held while the reader runs, so the release comes after this line.
    // EXPECT, unlike ASSERT, does not leave the test on a mismatch, so the release and the
    // remaining rows still run.
    EXPECT_EQ(read(ctx, c.r, qjs::js_args(items.data(), items.size())), c.expected) << c.args << " reader " << c.r;
    for (JSValue v : items) JS_FreeValue(ctx, v);
  }
}

// Rectangles print as x, y, width and height, even where the script works with edges. Touching
// rectangles overlap, yet their intersection prints as nothing. moveTo with a second argument
// places that reference point instead of the corner: a 4 by 2 box moved by its centre, 5, to 7,8
// starts at 7 - 2 = 5 and 8 - 1 = 7. For the operators, >> 1 grows a 10 by 20 box to 12 by 22, one
// unit on each side, and << Size(1, 2) shrinks it to 8 by 16.
TEST_F(GeometryValues, RectangleMembersAndOperators) {
  // The first row declares Rect, Point and Size, and the later rows use the bare names, so it has
  // to stay first. The rows share one scope, where a second const of the same name would be a
  // syntax error; hence r, w, a, b, p, box and r2 are all different. The value 0.10000000149011612
  // shows that coordinates are kept in single precision: it is 0.1 rounded to a float and read
  // back as a double.
  const script_case cases[] = {
      {"const { Rect, Point, Size } = Graphics; const r = new Rect(10, 20, 30, 40);"
       " [r.left, r.top, r.right, r.bottom, r.width, r.height, r.x, r.y, r].join()",
       "10,20,40,60,30,40,10,20,[10.000000,20.000000,30.000000,40.000000]"},
      {"[Rect.make(0, 0, 10, 20).right, Rect.make(0, 0, 10, 20).bottom, Rect.makeXYWH(5, 5, 10, 20).right,"
       " Rect.makeXYWH(5, 5, 10, 20).bottom, Rect.makeLTRB(Point(1, 2), Point(3, 4)).bottom, Rect.make(1, 2, 3).bottom,"
       " Rect.make(Point(1, 1), [2, 3]).bottom].join()",
       "10,20,15,25,4,0,4"},
      {"const w = Rect(30, 0, -20, 10); [w.width, w.isEmpty(), w.left, w.normalize().left, w.normalize().right].join()",
       "20,true,30,10,30"},
      {"const a = Rect.makeXYWH(0, 0, 10, 10), b = Rect.makeXYWH(10, 0, 10, 10);"
       " [a.overlaps(b), a.intersection(b), a.contains(a), a.contains(Point(10, 10)), a.distance(Point(10, 10)),"
       " a.distance(13, 14)].join()",
       "true,,true,true,0,5"},
      {"[Rect.makeXYWH(0, 0, 10, 10).pointOf(), Rect.makeXYWH(0, 0, 10, 10).pointOf(3), Rect.makeXYWH(0, 0, 10, 10).pointOf(5),"
       " Rect.makeXYWH(0, 0, 4, 2).moveTo(Point(7, 8)), Rect.makeXYWH(0, 0, 4, 2).moveTo(Point(7, 8), 5)].join(' ')",
       "[0.000000,0.000000] [10.000000,10.000000] [5.000000,5.000000] [7.000000,8.000000,4.000000,2.000000]"
       " [5.000000,7.000000,4.000000,2.000000]"},
      {"const p = Point(5, 5), box = Rect.makeXYWH(0, 0, 10, 10); [box.intersection(p) === p, box & Point(11, 0), (box & Rect.make(5, 5, 20, 20)), box & [5, 5, 20, 20]].join(' ')",
       "true  [5.000000,5.000000,5.000000,5.000000] 0"},
      {"const r2 = Rect(0, 0, 10, 20); [r2 * 2, r2 / Point(2, 4), r2 + Point(1, 1), r2 - 1, r2 >> 1, r2 << Size(1, 2)].join(' ')",
       "[0.000000,0.000000,20.000000,40.000000] [0.000000,0.000000,5.000000,5.000000] [1.000000,1.000000,10.000000,20.000000]"
       " [-1.000000,-1.000000,10.000000,20.000000] [-1.000000,-1.000000,12.000000,22.000000] [1.000000,2.000000,8.000000,16.000000]"},
      {"[Rect.makeXYWH(0, 0, 1, 1) | Rect.makeXYWH(5, 5, 1, 1), Rect(0, 0, 1, 1) == Rect.make(0, 0, 1, 1), Rect(0, 0, 1, 1) == [0, 0, 1, 1], Rect(0, 0, 1, 1) != Rect(0, 0, 1, 2)].join(' ')",
       "[0.000000,0.000000,6.000000,6.000000] true false true"},
      {"[Rect(1, 2, 3, 4).inflate(1), Rect(1, 2, 3, 4).deflate(1, 2), Rect(0, 0, 4, 4).inscribe(Rect(10, 10, 2, 2)),"
       " Rect.makeXYWH(0, 0, 100, 5).inscribe(10, 10, 20, 20)].join(' ')",
       "[0.000000,1.000000,5.000000,6.000000] [2.000000,3.000000,1.000000,2.000000] [10.000000,10.000000,2.000000,2.000000]"
       " [10.000000,10.000000,20.000000,5.000000]"},
      {"[Rect(Size(3, 4)), Rect(Point(1, 2)), Rect([1, 2, 3, 4]), Rect(Point(1, 1), Size(2, 2)), Rect(Size(1, 2), [3, 4]),"
       " Rect(Rect(1, 1, 1, 1)).size, Rect(1, 1, 2, 2).origin, Rect(1, 1, 2, 2).corner].join(' ')",
       "[0.000000,0.000000,3.000000,4.000000] [1.000000,2.000000,0.000000,0.000000] [1.000000,2.000000,2.000000,2.000000]"
       " [1.000000,1.000000,2.000000,2.000000] [1.000000,2.000000,2.000000,2.000000] [1.000000,1.000000]"
       " [1.000000,1.000000] [3.000000,3.000000]"},
      {"[new Graphics.Rect() instanceof Graphics.Rect, Graphics.Rect() instanceof Graphics.Rect, Rect.prototype.toString.call([0.1, 0, 1, 1]),"
       " Rect(0.1, 0, 0, 0).left].join(' ')",
       "true true [0.100000,0.000000,0.900000,1.000000] 0.10000000149011612"},
      {"Rect(1, 2, 3)", "throws TypeError: wrong constructor parameters"},
      {"Rect(5)", "throws TypeError: rectangle or size"},
      {"Rect([1, 2, 3])", "throws TypeError: Cannot coerce the value to rect"},
      {"Rect(Point(1, 1), 5)", "throws TypeError: point,size or point,point"},
      {"Rect.makeLTRB(1, 2, 3, 4)", "throws TypeError: point or size"},
      {"2 * Rect(0, 0, 1, 1)", "throws TypeError: Cannot coerce the value to rect"},
      {"Rect(0, 0, 1, 1).intersection(5)", "throws TypeError: incompatible operand"},
      {"Rect(0, 0, 1, 1).contains()", "throws TypeError: rectangle or point"},
      {"Rect(0, 0, 1, 1).pointOf(Symbol())", "throws TypeError: int expected"},
      {"Rect(0, 0, 1, 1).union(1, 2, 3)", "throws TypeError: Cannot coerce paremters to rect"},
      {"Rect(0, 0, 1, 1).inflate(1, 'x')", "throws TypeError: Cannot coerce the value to size"},
  };
  expect_all(cases);
}

// An array given to Point is read as a rectangle, so [1, 2, 3, 4] yields its corner 1,2 and [1, 2]
// is refused with the rectangle message. Size normalization turns a negative side into zero, so
// -3,4 becomes 0,4, whereas Size(Rect(10, 0, -5, 2)) takes the width as 5. A point equals a size
// with the same numbers but never the array [1, 2].
TEST_F(GeometryValues, PointAndSizeMembersAndOperators) {
  // The names are declared again because this test runs in its own fixture object. In the segment
  // rows the second result is the nearest point: from 5,5 to the line between 0,0 and 10,0 it is
  // 5,0, at distance 5. A segment of no length falls back to its only point, giving 5 from 3,4 to
  // 0,0.
  const script_case cases[] = {
      {"const { Rect, Point, Size } = Graphics; [Point(), Point(3, 4).length, Point([1, 2, 3, 4]), Point(Size(5, 6)), Point.make(5)].join(' ')",
       "[0.000000,0.000000] 5 [1.000000,2.000000] [5.000000,6.000000] [5.000000,0.000000]"},
      {"[Size(Rect(10, 0, -5, 2)), Size(Point(1, 2)), Size.make(), Size(0, 10).isEmpty(), Size(-3, 4).normalize(), Size(3, 4).length].join(' ')",
       "[5.000000,2.000000] [1.000000,2.000000] [0.000000,0.000000] true [0.000000,4.000000] 5"},
      {"[Point(2, 3) * Size(4, 5), Point(1, 1) + 2, 2 * Point(1, 2), Point(6, 8) / Point(2, 4), Point(1, 1) - Point(2, 3), -Point(0, 1)].join(' ')",
       "[8.000000,15.000000] [3.000000,3.000000] [2.000000,4.000000] [3.000000,2.000000] [-1.000000,-2.000000] [-0.000000,-1.000000]"},
      {"[Point(1, 2) == Size(1, 2), Point(1, 2) == [1, 2], Point(1, 2) == Point(1, 2.5), Size(1, 2) == 1, +Size(2, 3), Object.is((-Point(0, 0)).x, -0)].join(' ')",
       "true false false false [2.000000,3.000000] true"},
      {"[Point(50, -5).inscribe(Rect(0, 0, 10, 10)), Point(3, 4).distance(), Point(1, 1).dot(2, 3), Point(0, 0).distance(Point(3, 4))].join(' ')",
       "[10.000000,0.000000] 5 5 5"},
      {"const [d, n] = Point(3, 4).distanceToLineSegment(Point(0, 0), Point(0, 0)); [d, n].join(' ')", "5 [0.000000,0.000000]"},
      {"const [d2, n2] = Point(5, 5).distanceToLineSegment(Point(0, 0), 10, 0); [d2, n2].join(' ')", "5 [5.000000,0.000000]"},
      {"[Size(1, 2).x, Size(1, 2).height, Point.prototype.toString.call(7), Object.prototype.toString.call(Size())].join(' ')",
       "1 2 [7.000000,7.000000] [object Size]"},
      {"Point([1, 2])", "throws TypeError: Cannot coerce the value to rect"},
      {"Point(5)", "throws TypeError: rectangle or size"},
      {"Point(1, 2, 3)", "throws TypeError: wrong constructor parameters"},
      {"Size(1, 2) * Point(1, 2)", "throws TypeError: Cannot coerce the value to size"},
      {"Point(1, Symbol())", "throws TypeError: number expected"},
      {"Size.prototype.isEmpty.call('5')", "throws TypeError: Cannot coerce the value to size"},
  };
  expect_all(cases);
}

}  // namespace
