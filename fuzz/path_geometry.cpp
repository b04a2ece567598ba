// Path geometry through the layer: random figures whose coordinates include huge and
// non-finite values, then bounds, hit tests, combining, and filling and stroking them (with
// random transforms and stroke styles) on a small DC render target.
#include <fuzzer/FuzzedDataProvider.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "graphics_target.h"

namespace {

// A flag picks between the table of extremes and an even spread over -200 to 200. Once the input
// has run out the flag reads false and the range yields its minimum, so every later coordinate is
// -200.
float coordinate(FuzzedDataProvider& in) {
  // Floats have no fraction bits from 8388608 (2^23) up and step by 2 above 2^24, so 16777221 is
  // stored as 16777220, while 4194304.5 still fits exactly.
  static constexpr float special[20] = {0,          1,        -1,        0.5f,      100,     -100,    8388608.0f, 16777221.0f,
                                  -16777221.0f, 1e9f,   -1e9f,     1e30f,     FLT_MAX, -FLT_MAX, INFINITY,  -INFINITY,
                                  NAN,        1e-30f,   4194304.5f, 49152.0f};
  if (in.ConsumeBool()) return in.PickValueInArray(special);
  return in.ConsumeFloatingPointInRange<float>(-200, 200);
}

// Braces evaluate left to right, so x is read before y and a given input replays the same point.
D2D1_POINT_2F point(FuzzedDataProvider& in) { return {coordinate(in), coordinate(in)}; }

// Writes up to 24 random sink calls, in or out of turn.
void build(FuzzedDataProvider& in, ID2D1GeometrySink* sink) {
  // The byte check ends the loop early; without it, spent input would keep choosing case 0 until n
  // ran down.
  for (int n = in.ConsumeIntegralInRange(0, 24); n > 0 && in.remaining_bytes(); --n) {
    switch (in.ConsumeIntegralInRange(0, 7)) {
      case 0: sink->BeginFigure(point(in), in.ConsumeBool() ? D2D1_FIGURE_BEGIN_FILLED : D2D1_FIGURE_BEGIN_HOLLOW); break;
      case 1: sink->AddLine(point(in)); break;
      case 2: sink->AddBezier(D2D1_BEZIER_SEGMENT{point(in), point(in), point(in)}); break;
      case 3: sink->AddQuadraticBezier(D2D1_QUADRATIC_BEZIER_SEGMENT{point(in), point(in)}); break;
      case 4:
        // The second pair is the radii and the value after it the rotation in degrees, so radii
        // can be negative, infinite or NaN.
        sink->AddArc(D2D1_ARC_SEGMENT{point(in), {coordinate(in), coordinate(in)}, coordinate(in),
                                      in.ConsumeBool() ? D2D1_SWEEP_DIRECTION_CLOCKWISE : D2D1_SWEEP_DIRECTION_COUNTER_CLOCKWISE,
                                      in.ConsumeBool() ? D2D1_ARC_SIZE_LARGE : D2D1_ARC_SIZE_SMALL});
        break;
      case 5: sink->EndFigure(in.ConsumeBool() ? D2D1_FIGURE_END_CLOSED : D2D1_FIGURE_END_OPEN); break;
      case 6: sink->SetFillMode(in.ConsumeBool() ? D2D1_FILL_MODE_WINDING : D2D1_FILL_MODE_ALTERNATE); break;
      default: {
        D2D1_POINT_2F points[3] = {point(in), point(in), point(in)};
        sink->AddLines(points, 3);
      }
    }
  }
  // The sink's calls return nothing and an error waits for Close. Its result is dropped, so query
  // and draw also run on geometries that were refused.
  sink->Close();
}

// Half the time this is the identity; otherwise six free coordinates, which may make a singular or
// non-finite matrix.
D2D1_MATRIX_3X2_F matrix(FuzzedDataProvider& in) {
  if (in.ConsumeBool()) return {1, 0, 0, 1, 0, 0};
  return {coordinate(in), coordinate(in), coordinate(in), coordinate(in), coordinate(in), coordinate(in)};
}

void query(FuzzedDataProvider& in, ID2D1PathGeometry* g, ID2D1PathGeometry* other, ID2D1Factory* factory) {
  D2D1_RECT_F bounds;
  D2D1_MATRIX_3X2_F world = matrix(in);
  g->GetBounds(&world, &bounds);
  BOOL contains;
  // The last number is the flattening tolerance, which may be zero, negative or NaN here.
  g->FillContainsPoint(point(in), &world, coordinate(in), &contains);
  g->StrokeContainsPoint(point(in), coordinate(in), nullptr, &world, coordinate(in), &contains);
  held<ID2D1PathGeometry> combined;
  held<ID2D1GeometrySink> sink;
  if (factory->CreatePathGeometry(combined.out()) == S_OK && combined.p->Open(sink.out()) == S_OK) {
    D2D1_MATRIX_3X2_F placed = matrix(in);
    // The mode runs one past the last defined value, 3 (exclude), so 4 tests an unknown mode.
    g->CombineWithGeometry(other, D2D1_COMBINE_MODE(in.ConsumeIntegralInRange(0, 4)), &placed, coordinate(in), sink.p);
    // Combining leaves the sink open, and the result can be asked for bounds only after it is
    // closed.
    sink.p->Close();
    combined.p->GetBounds(nullptr, &bounds);
  }
  UINT32 count;
  g->GetFigureCount(&count);
  g->GetSegmentCount(&count);
}

void draw(FuzzedDataProvider& in, ID2D1Factory* factory, ID2D1Geometry* g) {
  dib_render_target on(24, in.ConsumeProbability<float>());
  if (!on.ready()) return;
  // Read whatever the dash style turns out to be, so the fields after it take the same input
  // either way.
  float dashes[4] = {coordinate(in), coordinate(in), coordinate(in), coordinate(in)};
  D2D1_STROKE_STYLE_PROPERTIES s{D2D1_CAP_STYLE(in.ConsumeIntegralInRange(0, 3)),
                                 D2D1_CAP_STYLE(in.ConsumeIntegralInRange(0, 3)),
                                 D2D1_CAP_STYLE(in.ConsumeIntegralInRange(0, 3)),
                                 D2D1_LINE_JOIN(in.ConsumeIntegralInRange(0, 3)),
                                 coordinate(in),
                                 D2D1_DASH_STYLE(in.ConsumeIntegralInRange(0, 5)),
                                 coordinate(in)};
  bool custom = s.dashStyle == D2D1_DASH_STYLE_CUSTOM;
  held<ID2D1StrokeStyle> style;
  // Direct2D accepts a dash array only with the custom style, so the others pass null and a count
  // of 0.
  factory->CreateStrokeStyle(&s, custom ? dashes : nullptr, custom ? in.ConsumeIntegralInRange(1, 4) : 0, style.out());
  ID2D1DCRenderTarget* target = on.target.p;
  target->BeginDraw();
  target->SetTransform(matrix(in));
  target->SetAntialiasMode(in.ConsumeBool() ? D2D1_ANTIALIAS_MODE_ALIASED : D2D1_ANTIALIAS_MODE_PER_PRIMITIVE);
  target->FillGeometry(g, on.brush.p);
  target->DrawGeometry(g, on.brush.p, coordinate(in), style.p);
  // The geometry is the layer's mask and the content bounds are as wide as floats allow, so the
  // line below is clipped by the shape alone.
  D2D1_LAYER_PARAMETERS layer{{-FLT_MAX, -FLT_MAX, FLT_MAX, FLT_MAX}, g, D2D1_ANTIALIAS_MODE_PER_PRIMITIVE,
                              matrix(in), in.ConsumeProbability<float>(), nullptr, D2D1_LAYER_OPTIONS_NONE};
  target->PushLayer(&layer, nullptr);
  target->DrawLine(point(in), point(in), on.brush.p, coordinate(in), style.p);
  // Each pushed layer must be popped before EndDraw.
  target->PopLayer();
  target->EndDraw();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  // Declared first and so destroyed last, after the geometries and sinks made from it.
  held<ID2D1Factory> factory;
  if (D2D1CreateFactory(D2D1_FACTORY_TYPE_SINGLE_THREADED, IID_ID2D1Factory, nullptr, factory.out_void()) != S_OK)
    return 0;
  held<ID2D1PathGeometry> a, b;
  held<ID2D1GeometrySink> sink_a, sink_b;
  factory.p->CreatePathGeometry(a.out());
  factory.p->CreatePathGeometry(b.out());
  a.p->Open(sink_a.out());
  b.p->Open(sink_b.out());
  build(in, sink_a.p);
  // The second figure gets only what the first left over; with nothing left it makes no sink calls
  // but is still closed.
  build(in, sink_b.p);
  query(in, a.p, b.p, factory.p);
  held<ID2D1TransformedGeometry> moved;
  D2D1_MATRIX_3X2_F m = matrix(in);
  factory.p->CreateTransformedGeometry(a.p, &m, moved.out());
  // If no transformed geometry was made, the plain one is drawn. The cast gives both branches a
  // common type.
  draw(in, factory.p, moved.p ? static_cast<ID2D1Geometry*>(moved.p) : a.p);
  return 0;
}
