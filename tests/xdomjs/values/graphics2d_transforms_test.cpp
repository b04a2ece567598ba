// Graphics2D transforms and saved state in pixels against the same figures drawn through cairo:
// each change of transform, the recorded path re-expressed by it (or, for "setTransform", not),
// "restore" bringing the user space back, and singular or non-finite matrices.
#include <numbers>

#include "graphics2d_fixture.h"

namespace {

// Cairo converts path points to device space as they are added, so putting the matrix back to
// identity here leaves the figure where it was built. Call it after the path is complete.
// cairo_fill also clears the path, so the context comes back with an empty path and no transform.
void transformed_fill(cairo_t* cr, double r, double g, double b) {
  cairo_identity_matrix(cr);
  cairo_set_source_rgb(cr, r, g, b);
  cairo_fill(cr);
}
// The picture shared by the cases that change the matrix halfway through a path. Their scripts
// reach the same corners with points written in the changed space: after scale(2, 4) the point
// (20, 10) is (40, 40), and after transform(2, 0, 0, 2, 4, 4) the point (18, 18) is 2 * 18 + 4 =
// 40 on both axes.
void triangle_fill(cairo_t* cr) {
  cairo_move_to(cr, 8, 8), cairo_line_to(cr, 40, 8), cairo_line_to(cr, 40, 40), cairo_close_path(cr);
  transformed_fill(cr, 1, 0, 0);
}

using Graphics2DTransforms = Graphics2DScript;

TEST_F(Graphics2DTransforms, MatchCairo) {
  constexpr double quarter = std::numbers::pi / 2;
  const graphics2d_case cases[] = {
      {"scale with one number", "g.fillStyle = 'red'; g.scale(2); g.fillRect(4, 4, 10, 10)",
       [](cairo_t* cr) { cairo_scale(cr, 2, 2), cairo_rectangle(cr, 4, 4, 10, 10), transformed_fill(cr, 1, 0, 0); }},
      {"scale with a pair", "g.fillStyle = 'red'; g.scale([2, 3]); g.fillRect(4, 4, 10, 10)",
       [](cairo_t* cr) { cairo_scale(cr, 2, 3), cairo_rectangle(cr, 4, 4, 10, 10), transformed_fill(cr, 1, 0, 0); }},
      {"scale keeps the open path", "g.fillStyle = 'red'; g.moveTo(8, 8); g.lineTo(40, 8); g.scale(2, 4); g.lineTo(20, 10); g.closePath(); g.fill()",
       triangle_fill},
      {"rotation about a pivot",
       "g.fillStyle = 'blue'; g.rotate(Math.PI / 2, 24, 24); g.fillRect(24, 4, 16, 8)",
       [=](cairo_t* cr) {
         // Cairo applies the last call to a point first, so the pivot is moved to the origin, the
         // turn is made, and the pivot is moved back. The corner (24, 4) becomes (0, -20), then
         // (20, 0), then (44, 24). By the same steps (40, 8) lands on (40, 40), the third corner
         // in the next case.
         cairo_translate(cr, 24, 24), cairo_rotate(cr, quarter), cairo_translate(cr, -24, -24);
         cairo_rectangle(cr, 24, 4, 16, 8), transformed_fill(cr, 0, 0, 1);
       }},
      {"rotation keeps the open path",
       "g.fillStyle = 'red'; g.moveTo(8, 8); g.lineTo(40, 8); g.rotate(Math.PI / 2, 24, 24); g.lineTo(40, 8); g.closePath(); g.fill()",
       triangle_fill},
      {"rotation about the origin with a pivot that is no number",
       "g.fillStyle = 'blue'; g.translate(24, 0); g.rotate(Math.PI / 4, 'x', 'y'); g.fillRect(0, 0, 20, 10)",
       [=](cairo_t* cr) {
         // A pivot of 'x', 'y' has to count as no pivot, so the turn is about the user origin,
         // which the translation has put at (24, 0). Without that translation the corner (0, 10)
         // would fall at x = -7.07, left of the surface.
         cairo_translate(cr, 24, 0), cairo_rotate(cr, quarter / 2);
         cairo_rectangle(cr, 0, 0, 20, 10), transformed_fill(cr, 0, 0, 1);
       }},
      {"transform multiplies", "g.fillStyle = 'red'; g.translate(4, 4); g.transform(1, 0, 0.5, 1, 2, 0); g.fillRect(4, 4, 20, 20)",
       [](cairo_t* cr) {
         cairo_matrix_t m;
         // cairo_matrix_init takes its numbers in the order of the script's transform(a, b, c, d,
         // e, f), so they carry over unchanged.
         cairo_matrix_init(&m, 1, 0, 0.5, 1, 2, 0);
         // The order of the two transforms shows in the result: (4, 4) goes through m to (8, 4)
         // and through the translation to (12, 8). Multiplied the other way round it would end at
         // (14, 8).
         cairo_translate(cr, 4, 4), cairo_transform(cr, &m), cairo_rectangle(cr, 4, 4, 20, 20), transformed_fill(cr, 1, 0, 0);
       }},
      {"transform keeps the open path",
       "g.fillStyle = 'red'; g.moveTo(8, 8); g.lineTo(40, 8); g.transform(2, 0, 0, 2, 4, 4); g.lineTo(18, 18); g.closePath(); g.fill()",
       triangle_fill},
      {"setTransform does not move the path", "g.fillStyle = 'red'; g.translate(20, 20); g.rect(0, 0, 10, 10); g.setTransform(1, 0, 0, 1, 0, 0); g.fill()",
       [](cairo_t* cr) { cairo_rectangle(cr, 0, 0, 10, 10), transformed_fill(cr, 1, 0, 0); }},
      {"resetTransform keeps the path where it was begun",
       "g.fillStyle = 'red'; g.translate(20, 20); g.rect(0, 0, 10, 10); g.resetTransform(); g.fill(); g.fillRect(0, 0, 4, 4)",
       [](cairo_t* cr) { cairo_rectangle(cr, 20, 20, 10, 10), cairo_rectangle(cr, 0, 0, 4, 4), transformed_fill(cr, 1, 0, 0); }},
      {"setTransform replaces, not multiplies", "g.fillStyle = 'red'; g.scale(3); g.setTransform(1, 0, 0, 1, 10, 0); g.fillRect(0, 0, 10, 10)",
       [](cairo_t* cr) { cairo_rectangle(cr, 10, 0, 10, 10), transformed_fill(cr, 1, 0, 0); }},
      {"restore brings the user space back and keeps the path",
       "g.fillStyle = 'red'; g.save(); g.translate(20, 20); g.rect(0, 0, 10, 10); g.restore(); g.rect(0, 0, 10, 10); g.fill()",
       [](cairo_t* cr) { cairo_rectangle(cr, 20, 20, 10, 10), cairo_rectangle(cr, 0, 0, 10, 10), transformed_fill(cr, 1, 0, 0); }},
      {"a singular transform leaves the path as it is",
       "g.fillStyle = 'red'; g.moveTo(8, 8); g.lineTo(40, 8); g.transform(0, 0, 0, 0, 0, 0); g.scale(0);"
       " g.setTransform(1, 0, 0, 1, 0, 0); g.lineTo(40, 40); g.closePath(); g.fill()",
       triangle_fill},
      {"numbers that are not finite change nothing",
       "g.fillStyle = 'red'; g.moveTo(8, 8); g.lineTo(40, 8); g.transform(NaN, 0, 0, 1, 0, 0); g.scale(Infinity);"
       " g.rotate(NaN); g.setTransform(1, 0, 0, 1, Infinity, 0); g.translate(-Infinity, 0); g.lineTo(40, 40); g.closePath(); g.fill()",
       triangle_fill},
  };
  // In the singular case the two recorded points must survive matrices that have no inverse, and
  // setTransform then makes (40, 40) a plain device point again. The case with numbers that are
  // not finite never resets the matrix, so its last corner is right only if each of the five calls
  // left the matrix alone.
  expect_figures(cases);
}

// Each transform method returns a Graphics object that is not g itself, so a script must not
// compare the result of a chained call with g.
TEST_F(Graphics2DTransforms, Conventions) {
  open_surface();
  const script_case cases[] = {
      {"const p = Graphics.prototype; [p.scale.length, p.rotate.length, p.transform.length, p.setTransform.length,"
       " p.resetTransform.length].join()",
       "1,3,6,6,0"},
      {"[g.scale(1), g.rotate(0), g.transform(1, 0, 0, 1, 0, 0), g.setTransform(1, 0, 0, 1, 0, 0), g.resetTransform()]"
       ".every(r => r instanceof Graphics && r !== g)",
       "true"},
      {"g.scale({})", "throws TypeError: Cannot coerce the value to size"},
      {"g.transform(1, Symbol())", "throws TypeError: number expected"},
      {"g.rotate(Symbol())", "throws TypeError: number expected"},
  };
  expect_all(cases);
}

}  // namespace
