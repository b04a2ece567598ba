// Geometries: the sink's rules (Open once, figures in turn), streaming and counts, tight
// bounds, fill and stroke hit tests, combining through Clipper, transformed geometries, and
// coordinates past the rasterizer's range (cut, never wrapped) or not finite (skipped).
#include <cfloat>
#include <vector>

#include "winapi/d2d/d2d_fixture.h"

using namespace d2d_test;

namespace {

// Builds a path geometry with `build` writing into its sink; answers Close.
template <class Build>
ptr<ID2D1PathGeometry> path(ID2D1Factory* f, Build build, HRESULT* closed = nullptr) {
  ptr<ID2D1PathGeometry> g;
  EXPECT_EQ(f->CreatePathGeometry(g.out()), S_OK);
  ptr<ID2D1GeometrySink> sink;
  EXPECT_EQ(g->Open(sink.out()), S_OK);
  build(sink.get());
  // The result is passed on rather than checked, because some callers feed the sink wrong calls
  // and expect Close to fail.
  HRESULT hr = sink->Close();
  if (closed) *closed = hr;
  return g;
}

// Adds three lines; the fourth side comes from closing the figure. Segment counts and streamed
// lines are therefore 3 per rectangle, not 4.
void rectangle(ID2D1GeometrySink* s, float l, float t, float r, float b) {
  s->BeginFigure({l, t}, D2D1_FIGURE_BEGIN_FILLED);
  D2D1_POINT_2F points[3] = {{r, t}, {r, b}, {l, b}};
  s->AddLines(points, 3);
  s->EndFigure(D2D1_FIGURE_END_CLOSED);
}

// A null world matrix measures the geometry in its own coordinates.
D2D1_RECT_F bounds_of(ID2D1Geometry* g, const D2D1_MATRIX_3X2_F* world = nullptr) {
  D2D1_RECT_F b{};
  EXPECT_EQ(g->GetBounds(world, &b), S_OK);
  return b;
}

// Counts what a sink is given.
struct counting_sink final : ID2D1GeometrySink {
  // Quadratic curves and arcs are counted under beziers too, so the total does not depend on which
  // curve call the geometry streams them with.
  int figures = 0, lines = 0, beziers = 0, closed_figures = 0;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  // The sink lives on the stack, so the counts are fixed: Release does not report 0 and nothing is
  // deleted.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  void STDMETHODCALLTYPE SetFillMode(D2D1_FILL_MODE) override {}
  void STDMETHODCALLTYPE SetSegmentFlags(D2D1_PATH_SEGMENT) override {}
  void STDMETHODCALLTYPE BeginFigure(D2D1_POINT_2F, D2D1_FIGURE_BEGIN) override { ++figures; }
  void STDMETHODCALLTYPE AddLines(const D2D1_POINT_2F*, UINT32 n) override { lines += int(n); }
  void STDMETHODCALLTYPE AddBeziers(const D2D1_BEZIER_SEGMENT*, UINT32 n) override { beziers += int(n); }
  // The comparison adds 1 for a closed figure and 0 for an open one.
  void STDMETHODCALLTYPE EndFigure(D2D1_FIGURE_END end) override { closed_figures += end == D2D1_FIGURE_END_CLOSED; }
  HRESULT STDMETHODCALLTYPE Close() override { return S_OK; }
  void STDMETHODCALLTYPE AddLine(D2D1_POINT_2F) override { ++lines; }
  void STDMETHODCALLTYPE AddBezier(const D2D1_BEZIER_SEGMENT*) override { ++beziers; }
  void STDMETHODCALLTYPE AddQuadraticBezier(const D2D1_QUADRATIC_BEZIER_SEGMENT*) override { ++beziers; }
  void STDMETHODCALLTYPE AddQuadraticBeziers(const D2D1_QUADRATIC_BEZIER_SEGMENT*, UINT32 n) override { beziers += int(n); }
  void STDMETHODCALLTYPE AddArc(const D2D1_ARC_SEGMENT*) override { ++beziers; }
};

TEST(Geometry, OpensOnceAndIsUsableOnlyOnceClosed) {
  ptr<ID2D1Factory> f = make_factory();
  ptr<ID2D1PathGeometry> g;
  ASSERT_EQ(f->CreatePathGeometry(g.out()), S_OK);
  ptr<ID2D1GeometrySink> sink, again;
  ASSERT_EQ(g->Open(sink.out()), S_OK);
  UINT32 n;
  // Between Open and Close the figures may still change, so queries are refused rather than
  // answered from a partial path.
  EXPECT_EQ(g->GetFigureCount(&n), D2DERR_WRONG_STATE) << "still open";
  D2D1_RECT_F b;
  EXPECT_EQ(g->GetBounds(nullptr, &b), D2DERR_WRONG_STATE);
  rectangle(sink.get(), 0, 0, 10, 20);
  EXPECT_EQ(sink->Close(), S_OK);
  // A second Close fails but does no harm to the geometry: the counts read below still succeed.
  EXPECT_EQ(sink->Close(), D2DERR_WRONG_STATE);
  EXPECT_EQ(g->Open(again.out()), D2DERR_WRONG_STATE) << "a geometry is opened once";
  EXPECT_FALSE(again);
  EXPECT_EQ(g->GetFigureCount(&n), S_OK);
  EXPECT_EQ(n, 1u);
  EXPECT_EQ(g->GetSegmentCount(&n), S_OK);
  // The side added by closing the figure is not counted as a segment.
  EXPECT_EQ(n, 3u);
}

// The sink's drawing calls return nothing, so it has to remember a call made out of turn and
// report it from Close. That is why each case is judged by the result that path passes out.
TEST(Geometry, CallsOutOfTurnFailTheSink) {
  ptr<ID2D1Factory> f = make_factory();
  struct {
    const char* name;
    void (*calls)(ID2D1GeometrySink*);
  } cases[] = {
      {"segment before a figure", [](ID2D1GeometrySink* s) { s->AddLine({1, 1}); }},
      {"figure left open", [](ID2D1GeometrySink* s) { s->BeginFigure({0, 0}, D2D1_FIGURE_BEGIN_FILLED); }},
      {"end without begin", [](ID2D1GeometrySink* s) { s->EndFigure(D2D1_FIGURE_END_OPEN); }},
      {"begin inside a figure",
       [](ID2D1GeometrySink* s) {
         s->BeginFigure({0, 0}, D2D1_FIGURE_BEGIN_FILLED);
         s->BeginFigure({0, 0}, D2D1_FIGURE_BEGIN_FILLED);
         // The figure is ended properly, so the nested begin is the one thing wrong in this case.
         s->EndFigure(D2D1_FIGURE_END_OPEN);
       }},
  };
  for (const auto& c : cases) {
    HRESULT closed;
    path(f.get(), c.calls, &closed);
    EXPECT_EQ(closed, D2DERR_WRONG_STATE) << c.name;
  }
}

TEST(Geometry, StreamsItsFiguresIntoAnotherSink) {
  ptr<ID2D1Factory> f = make_factory();
  auto g = path(f.get(), [](ID2D1GeometrySink* s) {
    rectangle(s, 0, 0, 10, 10);
    s->BeginFigure({0, 0}, D2D1_FIGURE_BEGIN_HOLLOW);
    s->AddQuadraticBezier(D2D1_QUADRATIC_BEZIER_SEGMENT{{5, 10}, {10, 0}});
    // The quadratic ends at (10, 0), where the arc starts. The chord to (20, 0) is 10 long, the
    // diameter for a radius of 5, so the arc is exactly a half circle.
    s->AddArc(D2D1_ARC_SEGMENT{{20, 0}, {5, 5}, 0, D2D1_SWEEP_DIRECTION_CLOCKWISE, D2D1_ARC_SIZE_SMALL});
    s->EndFigure(D2D1_FIGURE_END_OPEN);
  });
  counting_sink sink;
  ASSERT_EQ(g->Stream(&sink), S_OK);
  EXPECT_EQ(sink.figures, 2);
  EXPECT_EQ(sink.closed_figures, 1);
  // The rectangle's closing side arrives through EndFigure and not as a fourth line.
  EXPECT_EQ(sink.lines, 3);
  // One cubic for the quadratic and at least two for the half circle. A lower bound leaves the arc
  // free to be split more finely.
  EXPECT_GE(sink.beziers, 3) << "the quadratic and the half circle as cubics";
}

TEST(Geometry, BoundsAreTightAroundCurves) {
  ptr<ID2D1Factory> f = make_factory();
  auto rect = path(f.get(), [](ID2D1GeometrySink* s) { rectangle(s, 0, 0, 10, 20); });
  D2D1_RECT_F b = bounds_of(rect.get());
  EXPECT_EQ(b.left, 0);
  EXPECT_EQ(b.top, 0);
  EXPECT_EQ(b.right, 10);
  EXPECT_EQ(b.bottom, 20);
  // Right becomes 10 * 2 + 1 = 21 and bottom 20 * 3 + 1 = 61.
  D2D1_MATRIX_3X2_F scale{2, 0, 0, 3, 1, 1};
  b = bounds_of(rect.get(), &scale);
  EXPECT_EQ(b.right, 21);
  EXPECT_EQ(b.bottom, 61);

  // A cubic whose controls reach far beyond the curve.
  auto curve = path(f.get(), [](ID2D1GeometrySink* s) {
    s->BeginFigure({0, 0}, D2D1_FIGURE_BEGIN_FILLED);
    s->AddBezier(D2D1_BEZIER_SEGMENT{{0, 40}, {10, 40}, {10, 0}});
    s->EndFigure(D2D1_FIGURE_END_CLOSED);
  });
  b = bounds_of(curve.get());
  // At the middle of the curve both inner controls weigh 3/8, so y = 2 * 3/8 * 40 = 30. Bounds
  // taken from the control points would give 40.
  EXPECT_NEAR(b.bottom, 30, 1e-3) << "the curve's highest point is three quarters of the controls'";

  auto empty = path(f.get(), [](ID2D1GeometrySink*) {});
  b = bounds_of(empty.get());
  // Emptiness is expressed by left being greater than right, which a zero-sized rectangle at the
  // origin could not be told apart from a point.
  EXPECT_GT(b.left, b.right) << "empty bounds";
}

TEST(Geometry, FillAndStrokeHitTests) {
  ptr<ID2D1Factory> f = make_factory();
  // Both rectangles run the same way round, so a winding fill would count 2 at (15, 15) and fill
  // it. Even-odd leaves it out.
  auto rings = path(f.get(), [](ID2D1GeometrySink* s) {
    rectangle(s, 0, 0, 30, 30);
    rectangle(s, 10, 10, 20, 20);
  });
  BOOL in = FALSE;
  EXPECT_EQ(rings->FillContainsPoint({5, 5}, nullptr, &in), S_OK);
  EXPECT_TRUE(in);
  EXPECT_EQ(rings->FillContainsPoint({15, 15}, nullptr, &in), S_OK);
  EXPECT_FALSE(in) << "even-odd by default: the inner square is a hole";
  D2D1_MATRIX_3X2_F moved{1, 0, 0, 1, 100, 0};
  // The point is given in world coordinates: moved back by 100 it is (5, 5), inside the outer
  // ring.
  EXPECT_EQ(rings->FillContainsPoint({105, 5}, &moved, &in), S_OK);
  EXPECT_TRUE(in) << "with the world transform";

  auto line = path(f.get(), [](ID2D1GeometrySink* s) {
    s->BeginFigure({0, 0}, D2D1_FIGURE_BEGIN_HOLLOW);
    s->AddLine({100, 0});
    s->EndFigure(D2D1_FIGURE_END_OPEN);
  });
  // A stroke reaches half its width to either side: 2 pixels at width 4, which includes a point 1
  // away, and 0.5 at width 1, which does not. The default flat caps stop at the ends, so points 1
  // pixel beyond x = 0 and x = 100 are outside even at width 4.
  struct {
    D2D1_POINT_2F point;
    float width;
    BOOL expected;
  } strokes[] = {{{50, 1}, 4, TRUE}, {{50, 1}, 1, FALSE}, {{-1, 0}, 4, FALSE}, {{101, 0}, 4, FALSE}};
  for (const auto& c : strokes) {
    EXPECT_EQ(line->StrokeContainsPoint(c.point, c.width, nullptr, nullptr, &in), S_OK);
    EXPECT_EQ(in, c.expected) << c.point.x << "," << c.point.y << " width " << c.width;
  }
  ptr<ID2D1StrokeStyle> square;
  // The square caps extend the line by half the stroke width, here 2, up to x = 102.
  D2D1_STROKE_STYLE_PROPERTIES p{D2D1_CAP_STYLE_SQUARE, D2D1_CAP_STYLE_SQUARE, D2D1_CAP_STYLE_FLAT,
                                 D2D1_LINE_JOIN_MITER, 10, D2D1_DASH_STYLE_SOLID, 0};
  ASSERT_EQ(f->CreateStrokeStyle(&p, nullptr, 0, square.out()), S_OK);
  EXPECT_EQ(line->StrokeContainsPoint({101, 0}, 4, square.get(), nullptr, &in), S_OK);
  EXPECT_TRUE(in) << "a square cap reaches beyond the end";
}

TEST(Geometry, CombinesThroughClipper) {
  ptr<ID2D1Factory> f = make_factory();
  auto a = path(f.get(), [](ID2D1GeometrySink* s) { rectangle(s, 0, 0, 20, 20); });
  auto b = path(f.get(), [](ID2D1GeometrySink* s) { rectangle(s, 10, 10, 30, 30); });
  // The squares overlap from 10 to 20. The union's outside point (25, 5) lies within its bounds
  // but in a corner that neither square covers, so it tests the shape and not just the box.
  // Excluding b leaves an L that still touches 20 on both axes, hence the unchanged bounds of a.
  struct {
    D2D1_COMBINE_MODE mode;
    D2D1_RECT_F bounds;
    D2D1_POINT_2F inside, outside;
  } cases[] = {{D2D1_COMBINE_MODE_UNION, {0, 0, 30, 30}, {25, 25}, {25, 5}},
               {D2D1_COMBINE_MODE_INTERSECT, {10, 10, 20, 20}, {15, 15}, {5, 5}},
               {D2D1_COMBINE_MODE_XOR, {0, 0, 30, 30}, {5, 5}, {15, 15}},
               {D2D1_COMBINE_MODE_EXCLUDE, {0, 0, 20, 20}, {5, 5}, {15, 15}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    ptr<ID2D1PathGeometry> result;
    ASSERT_EQ(f->CreatePathGeometry(result.out()), S_OK);
    ptr<ID2D1GeometrySink> sink;
    ASSERT_EQ(result->Open(sink.out()), S_OK);
    // CombineWithGeometry writes figures into the sink but leaves it open. Closing it is up to the
    // caller, and the successful Close that follows depends on that.
    ASSERT_EQ(a->CombineWithGeometry(b.get(), c.mode, nullptr, sink.get()), S_OK);
    ASSERT_EQ(sink->Close(), S_OK);
    D2D1_RECT_F r = bounds_of(result.get());
    // Clipper computes on integers, so corners may come back slightly off after scaling.
    EXPECT_NEAR(r.left, c.bounds.left, 0.01);
    EXPECT_NEAR(r.top, c.bounds.top, 0.01);
    EXPECT_NEAR(r.right, c.bounds.right, 0.01);
    EXPECT_NEAR(r.bottom, c.bounds.bottom, 0.01);
    BOOL in;
    result->FillContainsPoint(c.inside, nullptr, &in);
    EXPECT_TRUE(in);
    result->FillContainsPoint(c.outside, nullptr, &in);
    EXPECT_FALSE(in);
  }
}

TEST(Geometry, TransformedGeometriesMapTheirSource) {
  ptr<ID2D1Factory> f = make_factory();
  auto square = path(f.get(), [](ID2D1GeometrySink* s) { rectangle(s, 0, 0, 10, 10); });
  ptr<ID2D1TransformedGeometry> moved;
  // Maps x to 2x + 5 and y to y + 5, so the square covers x 5 to 25 and y 5 to 15.
  ASSERT_EQ(f->CreateTransformedGeometry(square.get(), D2D1_MATRIX_3X2_F{2, 0, 0, 1, 5, 5}, moved.out()), S_OK);
  D2D1_RECT_F b = bounds_of(moved.get());
  EXPECT_EQ(b.left, 5);
  EXPECT_EQ(b.right, 25);
  EXPECT_EQ(b.bottom, 15);
  ptr<ID2D1Geometry> source;
  moved->GetSourceGeometry(source.out());
  // The source is handed back as the same object, not as a copy with the matrix applied.
  EXPECT_EQ(source.get(), static_cast<ID2D1Geometry*>(square.get()));

  // Filled through a render target at its mapped place.
  dib_target t(30, 20);
  auto brush = t.brush(0xFF000000);
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) { rt->FillGeometry(moved.get(), brush.get()); }), S_OK);
  // ink holds the last inked pixel rather than the edge after it: a right edge at 25 gives 24, and
  // a bottom edge at 15 gives 14.
  RECT ink = t.ink();
  EXPECT_EQ(ink.left, 5);
  EXPECT_EQ(ink.right, 24);
  EXPECT_EQ(ink.bottom, 14);
}

TEST(Geometry, HugeCoordinatesAreCutNotWrapped) {
  ptr<ID2D1Factory> f = make_factory();
  dib_target t(20, 20);
  auto brush = t.brush(0xFF000000);
  // A triangle far larger than cairo's range whose edge crosses the surface diagonally.
  auto huge = path(f.get(), [](ID2D1GeometrySink* s) {
    // The long side runs along y = x, and the filled half is where y is greater than x. Cutting
    // the triangle down must keep that side in place.
    s->BeginFigure({-1e9f, -1e9f}, D2D1_FIGURE_BEGIN_FILLED);
    D2D1_POINT_2F p[2] = {{1e9f, 1e9f}, {-1e9f, 1e9f}};
    s->AddLines(p, 2);
    s->EndFigure(D2D1_FIGURE_END_CLOSED);
  });
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) { rt->FillGeometry(huge.get(), brush.get()); }), S_OK);
  EXPECT_EQ(t.pixel(2, 15), 0xFF000000u) << "below the diagonal";
  EXPECT_EQ(t.pixel(15, 2), 0u) << "above it";

  // Shapes that would wrap onto the surface if their coordinates overflowed: at 2^24 + 5
  // pixels (2^32 in cairo's fixed point) they must stay off it.
  dib_target far(20, 20);
  auto far_brush = far.brush(0xFF000000);
  // Floats are two apart from here on, so wrap + 5 is rounded to wrap + 4. That would still land
  // on the surface if it wrapped round to 4.
  const float wrap = 16777216.0f;
  EXPECT_EQ(far.draw([&](ID2D1RenderTarget* rt) {
              rt->FillRectangle(D2D1_RECT_F{wrap + 2, 2, wrap + 8, 8}, far_brush.get());
              rt->FillEllipse(D2D1_ELLIPSE{{wrap + 5, 5}, 3, 3}, far_brush.get());
              rt->DrawLine({wrap, 5}, {wrap + 10, 5}, far_brush.get(), 2);
              // Here the shape's own coordinates are small and leave the range only once the
              // transform is applied, so the range has to be checked on mapped coordinates.
              rt->SetTransform(D2D1_MATRIX_3X2_F{1, 0, 0, 1, wrap, 0});
              rt->FillRoundedRectangle(D2D1_ROUNDED_RECT{{2, 2, 8, 8}, 1, 1}, far_brush.get());
            }),
            S_OK);
  // A right edge of -1 is how ink reports a surface without drawing.
  EXPECT_EQ(far.ink().right, -1) << "nothing drawn";

  // A rectangle spanning far beyond both sides fills all of the surface.
  EXPECT_EQ(far.draw([&](ID2D1RenderTarget* rt) {
              rt->FillRectangle(D2D1_RECT_F{-1e30f, -1e30f, 1e30f, 1e30f}, far_brush.get());
            }),
            S_OK);
  // Opposite corners are checked, since a rectangle cut wrongly on one side would leave one of
  // them empty.
  EXPECT_EQ(far.pixel(0, 0), 0xFF000000u);
  EXPECT_EQ(far.pixel(19, 19), 0xFF000000u);
}

TEST(Geometry, NonFiniteCoordinatesSkipTheShape) {
  ptr<ID2D1Factory> f = make_factory();
  dib_target t(20, 20);
  auto brush = t.brush(0xFF000000);
  // One figure has a NaN corner and the next is finite. Skipping goes by figure, so the second
  // must survive the first.
  auto bad = path(f.get(), [](ID2D1GeometrySink* s) {
    s->BeginFigure({0, 0}, D2D1_FIGURE_BEGIN_FILLED);
    D2D1_POINT_2F p[2] = {{NAN, 10}, {10, 10}};
    s->AddLines(p, 2);
    s->EndFigure(D2D1_FIGURE_END_CLOSED);
    rectangle(s, 12, 12, 16, 16);
  });
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) {
              rt->FillGeometry(bad.get(), brush.get());
              rt->DrawGeometry(bad.get(), brush.get(), 1);
              // An infinite edge or a NaN radius drops the single shape; the session still ends
              // with S_OK.
              rt->FillRectangle(D2D1_RECT_F{INFINITY, 0, 5, 5}, brush.get());
              rt->FillEllipse(D2D1_ELLIPSE{{5, 5}, NAN, 2}, brush.get());
            }),
            S_OK);
  RECT ink = t.ink();
  // The square starts at 12 and its 1-pixel stroke reaches out to 11.5, which touches pixel 11.
  // Ink from the skipped shapes would lie further left or higher.
  EXPECT_EQ(ink.left, 11) << "only the finite figure (and its stroke)";
  EXPECT_EQ(ink.top, 11);
  D2D1_RECT_F b = bounds_of(bad.get());
  // Bounds leave out the skipped figure as well, and the stroke plays no part in them, so the left
  // edge is 12.
  EXPECT_EQ(b.left, 12);
  BOOL in;
  EXPECT_EQ(bad->FillContainsPoint({5, 5}, nullptr, &in), S_OK);
  EXPECT_FALSE(in);
}

}  // namespace
