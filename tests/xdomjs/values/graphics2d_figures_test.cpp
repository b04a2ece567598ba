// Graphics2D figures in pixels against the same figures drawn through cairo: rectangles,
// arcs by their sweep rules, curves, fill rules, clips that "restore" removes, Path objects
// filled, stroked and clipped by, caps, joins, dashes, global alpha, the recorded path under a
// later translation, and NaN or infinite arguments, which record nothing.
#include <cmath>
#include <numbers>

#include "graphics2d_fixture.h"

namespace {

constexpr double figure_pi = std::numbers::pi;

// Filling consumes the current path, so the next figure in the same drawing starts from an empty
// one. Colour parts run from 0 to 1, and alpha is opaque unless given.
void figure_fill(cairo_t* cr, double r, double g, double b, double a = 1) {
  cairo_set_source_rgba(cr, r, g, b, a);
  cairo_fill(cr);
}
// Width and colour are set here, but caps, joins and dashes are taken from the context, so callers
// set those first. Stroking consumes the path as filling does.
void figure_stroke(cairo_t* cr, double width, double r, double g, double b) {
  cairo_set_line_width(cr, width);
  cairo_set_source_rgb(cr, r, g, b);
  cairo_stroke(cr);
}
// Builds the path and paints nothing, so one outline serves both filled and stroked references.
// Closing it, instead of ending with a line back to the start, gives the corner at 8,8 a join
// rather than two caps.
void figure_triangle(cairo_t* cr) {
  cairo_move_to(cr, 8, 8);
  cairo_line_to(cr, 40, 8);
  cairo_line_to(cr, 40, 40);
  cairo_close_path(cr);
}
// Both squares run in the same direction, so the inner one has winding 2. The non-zero rule
// therefore fills it, while even-odd leaves a hole from 14 to 34.
void figure_nested_squares(cairo_t* cr) {
  cairo_rectangle(cr, 4, 4, 40, 40);
  cairo_rectangle(cr, 14, 14, 20, 20);
}
// The cap is what sets the ends apart: butt covers x from 12 to 36, while round and square reach
// half the width further, to 8 and 40.
void figure_capped_line(cairo_t* cr, cairo_line_cap_t cap) {
  cairo_set_line_cap(cr, cap);
  cairo_move_to(cr, 12, 24);
  cairo_line_to(cr, 36, 24);
  figure_stroke(cr, 8, 0, 0, 1);
}
void figure_joined_corner(cairo_t* cr, cairo_line_join_t join) {
  cairo_set_line_join(cr, join);
  // The surface's limit of 4 counts half widths, as the device context's does.
  cairo_set_miter_limit(cr, 2);
  cairo_move_to(cr, 8, 40);
  cairo_line_to(cr, 24, 10);
  cairo_line_to(cr, 40, 40);
  figure_stroke(cr, 6, 0, 0.5, 0);
}

// A red line 4 wide dashed 6 on, 4 off, from 2 into the pattern.
void figure_dashed_line(cairo_t* cr) {
  const double dashes[] = {6, 4};
  // Starting 2 into the pattern shortens the first dash to 4: it runs from x = 2 to 6, the gap
  // from 6 to 10, and the next dash from 10 to 16.
  cairo_set_dash(cr, dashes, 2, 2);
  cairo_move_to(cr, 2, 24), cairo_line_to(cr, 46, 24), figure_stroke(cr, 4, 1, 0, 0);
}

using Graphics2DFigures = Graphics2DScript;

// Each row pairs a script with the cairo calls that should leave the same pixels. The references
// often spell out the result instead of repeating the feature: a clipped fill is drawn as a
// narrower rectangle, and a negative size as the positive box it covers, so 30,30 by -10,-12
// becomes 20,18 by 10,12.
TEST_F(Graphics2DFigures, MatchCairo) {
  // A point is fixed by the transform in force when it is recorded: after translate(10, 10),
  // lineTo(30, 30) lands on 40,40 and completes the same triangle. Equal start and end angles give
  // a full circle clockwise but nothing anticlockwise. A Path object keeps the rule it was last
  // filled with, so the blue fill(p), which names no rule, still leaves the even-odd hole. In the
  // NaN row only the finite calls count, which again leaves that triangle.
  const graphics2d_case cases[] = {
      {"fillRect", "g.fillStyle = 'red'; g.fillRect(8, 8, 20, 10)",
       [](cairo_t* cr) { cairo_rectangle(cr, 8, 8, 20, 10), figure_fill(cr, 1, 0, 0); }},
      {"fillRect with a negative size", "g.fillStyle = Color(0, 0, 1); g.fillRect(30, 30, -10, -12)",
       [](cairo_t* cr) { cairo_rectangle(cr, 20, 18, 10, 12), figure_fill(cr, 0, 0, 1); }},
      {"strokeRect", "g.strokeStyle = 'blue'; g.lineWidth = 4; g.strokeRect(10, 10, 20, 20)",
       [](cairo_t* cr) { cairo_rectangle(cr, 10, 10, 20, 20), figure_stroke(cr, 4, 0, 0, 1); }},
      {"strokeStyle as width and colour", "g.strokeStyle = { width: 3, color: 'red' }; g.strokeRect(10, 10, 20, 20)",
       [](cairo_t* cr) { cairo_rectangle(cr, 10, 10, 20, 20), figure_stroke(cr, 3, 1, 0, 0); }},
      {"arc of sweep 0 is a full circle", "g.fillStyle = 'red'; g.beginPath(); g.arc(24, 24, 12, 0, 0); g.fill()",
       [](cairo_t* cr) { cairo_arc(cr, 24, 24, 12, 0, 2 * figure_pi), figure_fill(cr, 1, 0, 0); }},
      {"anticlockwise arc of sweep 0 is nothing", "g.fillStyle = 'red'; g.beginPath(); g.arc(24, 24, 12, 0, 0, true); g.fill()",
       [](cairo_t*) {}},
      {"anticlockwise half arc", "g.fillStyle = 'red'; g.beginPath(); g.arc(24, 24, 12, 0, Math.PI, true); g.fill()",
       [](cairo_t* cr) { cairo_arc_negative(cr, 24, 24, 12, 0, figure_pi), figure_fill(cr, 1, 0, 0); }},
      {"clockwise arc from a larger start", "g.fillStyle = 'red'; g.beginPath(); g.arc(24, 24, 12, Math.PI, 0); g.fill()",
       [](cairo_t* cr) { cairo_arc(cr, 24, 24, 12, figure_pi, 2 * figure_pi), figure_fill(cr, 1, 0, 0); }},
      {"ellipse", "g.fillStyle = 'blue'; g.beginPath(); g.ellipse(24, 24, 16, 8, 0, 0, 2 * Math.PI); g.fill()",
       [](cairo_t* cr) {
         // The ellipse is a unit circle under a 16 by 8 scale.
         cairo_save(cr), cairo_translate(cr, 24, 24), cairo_scale(cr, 16, 8), cairo_arc(cr, 0, 0, 1, 0, 2 * figure_pi);
         // The path is not part of the state that cairo saves, so it survives the restore and is
         // filled without the scale.
         cairo_restore(cr), figure_fill(cr, 0, 0, 1);
       }},
      {"quadratic curve, number and point forms",
       "g.strokeStyle = 'blue'; g.lineWidth = 2; g.beginPath(); g.moveTo(4, 40); g.quadraticCurveTo(24, 0, 44, 40);"
       " g.moveTo(4, 44); g.quadraticCurveTo([24, 4], [44, 44]); g.stroke()",
       [](cairo_t* cr) {
         // Cairo has only cubic curves, so the quadratic is raised: each cubic control point lies
         // two thirds of the way from an end to the quadratic's control point. From 4,40 towards
         // 24,0 that is 4 + 40/3 and 40 - 80/3.
         cairo_move_to(cr, 4, 40), cairo_curve_to(cr, 4 + 40.0 / 3, 40 - 80.0 / 3, 44 - 40.0 / 3, 40 - 80.0 / 3, 44, 40);
         // The same curve 4 lower, here for the form that takes points as arrays.
         cairo_move_to(cr, 4, 44), cairo_curve_to(cr, 4 + 40.0 / 3, 44 - 80.0 / 3, 44 - 40.0 / 3, 44 - 80.0 / 3, 44, 44);
         figure_stroke(cr, 2, 0, 0, 1);
       }},
      {"bezier curve", "g.strokeStyle = 'red'; g.lineWidth = 3; g.beginPath(); g.moveTo(4, 24); g.bezierCurveTo(16, 0, 32, 48, 44, 24); g.stroke()",
       [](cairo_t* cr) { cairo_move_to(cr, 4, 24), cairo_curve_to(cr, 16, 0, 32, 48, 44, 24), figure_stroke(cr, 3, 1, 0, 0); }},
      {"non-zero fill", "g.fillStyle = 'red'; g.beginPath(); g.rect(4, 4, 40, 40); g.rect(14, 14, 20, 20); g.fill('nonzero')",
       [](cairo_t* cr) { figure_nested_squares(cr), figure_fill(cr, 1, 0, 0); }},
      {"even-odd fill", "g.fillStyle = 'red'; g.beginPath(); g.rect(4, 4, 40, 40); g.rect(14, 14, 20, 20); g.fill('evenodd')",
       [](cairo_t* cr) { figure_nested_squares(cr), cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD), figure_fill(cr, 1, 0, 0); }},
      {"a Path object filled by its own rule, the current path left alone",
       "g.fillStyle = 'red'; g.beginPath(); g.rect(0, 0, 4, 4); const p = new Path2D('M4 4h40v40h-40zM14 14h20v20h-20z');"
       " g.fill(p, 'evenodd'); g.fillStyle = 'blue'; g.fill(p)",
       [](cairo_t* cr) { figure_nested_squares(cr), cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD), figure_fill(cr, 0, 0, 1); }},
      {"a Path object stroked and made the clip",
       "g.save(); g.clip(new Path2D('M0 0h24v48h-24z')); g.fillStyle = 'red'; g.fillRect(0, 0, 48, 48); g.restore();"
       " g.strokeStyle = 'blue'; g.lineWidth = 4; g.stroke(new Path2D('M10 40h30'))",
       [](cairo_t* cr) {
         cairo_rectangle(cr, 0, 0, 24, 48), figure_fill(cr, 1, 0, 0);
         // The line runs from x = 10 to 40, across the former clip edge at 24, so its right part
         // would be missing had the restore not lifted the clip.
         cairo_move_to(cr, 10, 40), cairo_line_to(cr, 40, 40), figure_stroke(cr, 4, 0, 0, 1);
       }},
      {"clip removed by restore",
       "g.save(); g.rect(0, 0, 24, 48); g.clip(); g.fillStyle = 'red'; g.fillRect(0, 0, 48, 48); g.restore();"
       " g.fillStyle = 'blue'; g.fillRect(0, 36, 48, 12)",
       [](cairo_t* cr) {
         // The red stops at y = 36 because the later blue band covers everything from there to the
         // bottom.
         cairo_rectangle(cr, 0, 0, 24, 36), figure_fill(cr, 1, 0, 0);
         cairo_rectangle(cr, 0, 36, 48, 12), figure_fill(cr, 0, 0, 1);
       }},
      {"restore keeps the clip made before save",
       "g.rect(0, 0, 40, 48); g.clip(); g.save(); g.beginPath(); g.arc(10, 10, 8, 0, 0); g.clip(); g.fillStyle = 'red';"
       " g.fillRect(0, 0, 48, 48); g.restore(); g.fillStyle = 'blue'; g.fillRect(0, 36, 48, 12)",
       [](cairo_t* cr) {
         cairo_arc(cr, 10, 10, 8, 0, 2 * figure_pi), figure_fill(cr, 1, 0, 0);
         // The script fills 48 across but only 40 show: restore drops the circle and leaves the
         // clip that was set before the save.
         cairo_rectangle(cr, 0, 36, 40, 12), figure_fill(cr, 0, 0, 1);
       }},
      {"strokePolygon closes the outline", "g.strokeStyle = 'blue'; g.lineWidth = 2; g.lineJoin = 'round'; g.strokePolygon(8, 8, 40, 8, 40, 40)",
       [](cairo_t* cr) {
         // The script gives three corners and no closing call, yet the reference has the third
         // side and a round join at 8,8.
         cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND), figure_triangle(cr), figure_stroke(cr, 2, 0, 0, 1);
       }},
      {"dashes", "g.strokeStyle = 'red'; g.lineWidth = 4; g.setLineDash([6, 4], 2); g.moveTo(2, 24); g.lineTo(46, 24); g.stroke()",
       figure_dashed_line},
      {"dashes set before the width keep their lengths",
       "g.strokeStyle = 'red'; g.setLineDash([6, 4], 2); g.lineWidth = 4; g.moveTo(2, 24); g.lineTo(46, 24); g.stroke()",
       figure_dashed_line},
      {"dashes set back to solid",
       "g.strokeStyle = 'red'; g.lineWidth = 4; g.setLineDash([6, 4]); g.setStrokeDash([]); g.moveTo(2, 24); g.lineTo(46, 24); g.stroke()",
       [](cairo_t* cr) { cairo_move_to(cr, 2, 24), cairo_line_to(cr, 46, 24), figure_stroke(cr, 4, 1, 0, 0); }},
      {"linear gradient fill",
       "const lg = g.createLinearGradient(0, 0, 48, 0); lg.addColorStop(0, 'red'); lg.addColorStop(1, 'blue');"
       " g.fillStyle = lg; g.fillRect(0, 0, 48, 48)",
       [](cairo_t* cr) {
         cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 48, 0);
         cairo_pattern_add_color_stop_rgb(p, 0, 1, 0, 0), cairo_pattern_add_color_stop_rgb(p, 1, 0, 0, 1);
         // cairo_set_source takes its own reference to the pattern, so dropping this one after
         // painting is correct and keeps it from leaking.
         cairo_set_source(cr, p), cairo_paint(cr), cairo_pattern_destroy(p);
       }},
      {"radial gradient stroke",
       "const rg = Graphics.Brush.createRadialGradient(24, 24, 20); rg.addColorStop(0, 'red'); rg.addColorStop(1, 'blue');"
       " g.strokeStyle = rg; g.lineWidth = 6; g.strokeRect(8, 8, 32, 32)",
       [](cairo_t* cr) {
         // The circle grows from radius 0 to 20, but the square's corners lie about 22.6 from the
         // centre. Past the last stop cairo's gradients carry on with its colour, so those corners
         // are plain blue.
         cairo_pattern_t* p = cairo_pattern_create_radial(24, 24, 0, 24, 24, 20);
         cairo_pattern_add_color_stop_rgb(p, 0, 1, 0, 0), cairo_pattern_add_color_stop_rgb(p, 1, 0, 0, 1);
         cairo_set_source(cr, p), cairo_rectangle(cr, 8, 8, 32, 32), cairo_set_line_width(cr, 6), cairo_stroke(cr);
         cairo_pattern_destroy(p);
       }},
      {"global alpha", "g.globalAlpha = 0.5; g.fillStyle = 'red'; g.fillRect(8, 8, 32, 32); g.globalAlpha = 2; g.fillRect(0, 0, 8, 8)",
       [](cairo_t* cr) {
         cairo_rectangle(cr, 8, 8, 32, 32), figure_fill(cr, 1, 0, 0, 0.5);
         // The script sets an alpha of 2 before this square, and the reference still uses 0.5: a
         // value out of range leaves the earlier one in force.
         cairo_rectangle(cr, 0, 0, 8, 8), figure_fill(cr, 1, 0, 0, 0.5);
       }},
      {"global alpha restored", "g.save(); g.globalAlpha = 0.25; g.restore(); g.fillStyle = 'red'; g.fillRect(8, 8, 32, 32)",
       [](cairo_t* cr) { cairo_rectangle(cr, 8, 8, 32, 32), figure_fill(cr, 1, 0, 0); }},
      {"a path begun before translate stays put",
       "g.fillStyle = 'red'; g.moveTo(8, 8); g.lineTo(40, 8); g.translate(10, 10); g.lineTo(30, 30); g.closePath(); g.fill()",
       [](cairo_t* cr) { figure_triangle(cr), figure_fill(cr, 1, 0, 0); }},
      {"rectangles before and after translate",
       "g.fillStyle = 'blue'; g.rect(4, 4, 10, 10); g.translate([20, 20]); g.rect(4, 4, 10, 10); g.fill()",
       [](cairo_t* cr) { cairo_rectangle(cr, 4, 4, 10, 10), cairo_rectangle(cr, 24, 24, 10, 10), figure_fill(cr, 0, 0, 1); }},
      {"NaN and infinite arguments record nothing",
       "g.fillStyle = 'red'; g.moveTo(8, 8); g.lineTo(NaN, 20); g.lineTo(40, 8); g.arc(24, 24, Infinity, 0, 1);"
       " g.bezierCurveTo(0, 0, 1, 1, -Infinity, 3); g.rect(0, 0, NaN, 4); g.lineTo(40, 40); g.closePath(); g.fill();"
       " g.fillRect(NaN, 0, 10, 10); g.fillPolygon(0, 0, 10, Infinity, 10, 10); g.translate(NaN, 0); g.clearRect(0, 0, NaN, 48)",
       [](cairo_t* cr) { figure_triangle(cr), figure_fill(cr, 1, 0, 0); }},
      {"polygon of mixed points", "g.fillStyle = 'red'; g.fillPolygon(8, 8, [40, 8], Graphics.Point(40, 40))",
       [](cairo_t* cr) { figure_triangle(cr), figure_fill(cr, 1, 0, 0); }},
      {"clearRect rounds its corners",
       "g.fillStyle = 'red'; g.fillRect(0, 0, 48, 48); g.clearRect(9.5, 9.6, 20.4, 10.4)",
       [](cairo_t* cr) {
         cairo_rectangle(cr, 0, 0, 48, 48), figure_fill(cr, 1, 0, 0);
         // The edges are rounded, not the size: 9.5 and 9.6 go to 10, the right edge 9.5 + 20.4 =
         // 29.9 goes to 30, and the bottom is 9.6 + 10.4 = 20. That leaves a box 20 by 10.
         cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR), cairo_rectangle(cr, 10, 10, 20, 10), cairo_fill(cr);
       }},
  };
  expect_figures(cases);
}

// Caps and joins by their words (any case, and the second names), each against cairo's: caps on
// a straight line, joins on a corner.
TEST_F(Graphics2DFigures, CapsAndJoins) {
  // The setting, cairo's code for it, and whether it is a join.
  struct stroke_end_row { const char* set; int cairo_code; bool join; };
  // Cap and join codes share one int and overlap in value, round being 1 in both enumerations, so
  // the flag is needed to tell which enumeration a code belongs to.
  const stroke_end_row rows[] = {
      {"g.lineCap = 'butt'", CAIRO_LINE_CAP_BUTT, false},     {"g.lineCap = 'ROUND'", CAIRO_LINE_CAP_ROUND, false},
      {"g.strokeCap = 'square'", CAIRO_LINE_CAP_SQUARE, false}, {"g.lineJoin = 'miter'", CAIRO_LINE_JOIN_MITER, true},
      {"g.lineJoin = 'Bevel'", CAIRO_LINE_JOIN_BEVEL, true},  {"g.strokeJoin = 'round'", CAIRO_LINE_JOIN_ROUND, true},
  };
  for (const stroke_end_row& r : rows) {
    SCOPED_TRACE(r.set);
    // These widths and colours must stay in step with the two reference helpers: green at width 6
    // for the corner, blue at width 8 for the line. '#008000' is 128 of 255, close to the helper's
    // 0.5.
    std::string script = r.join ? "g.strokeStyle = '#008000'; g.lineWidth = 6; " : "g.strokeStyle = 'blue'; g.lineWidth = 8; ";
    script += r.set;
    // There is no beginPath, so the figure relies on each paint starting with an empty path. The
    // setting has to be in the script before stroke() for it to take effect.
    script += r.join ? "; g.moveTo(8, 40); g.lineTo(24, 10); g.lineTo(40, 40); g.stroke()" : "; g.moveTo(12, 24); g.lineTo(36, 24); g.stroke()";
    paint(script.c_str());
    // An empty string means that no difference was found; otherwise the text itself appears in the
    // failure.
    EXPECT_EQ(differences(cairo_pixels([&](cairo_t* cr) {
                            if (r.join) figure_joined_corner(cr, cairo_line_join_t(r.cairo_code));
                            else figure_capped_line(cr, cairo_line_cap_t(r.cairo_code));
                          }),
                          8),
              "");
  }
}

}  // namespace
