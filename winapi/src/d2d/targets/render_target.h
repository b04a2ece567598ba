// The COM face shared by the layer's render targets: the outer interface of the target's kind
// (window, device-context or bitmap target), its device-context face (ID2D1DeviceContext4,
// which also draws colour glyphs) and its GDI interop face, all answered by one object whose
// methods work on its canvas. Resources it creates belong to its device.
#pragma once

#include "com/ref_count.h"
#include "d2d/canvas/canvas.h"
#include "d2d/effects/composite_operators.h"
#include "d2d/effects/image_graph.h"
#include "d2d/targets/gdi_interop.h"
#include "d2d/objects/bitmap.h"
#include "d2d/objects/brush.h"
#include "d2d/objects/command_list.h"
#include "d2d/objects/layer.h"
#include "d2d/objects/state_block.h"
#include "d2d1_3.h"

namespace winapi::d2d {

// The screen's resolution, which a target given 0 dots per inch takes.
float screen_resolution();

// The properties of a new window or device-context target, resolved: a missing pixel format or
// alpha mode takes the default's (a default format of DXGI_FORMAT_UNKNOWN: one must be given),
// 0 by 0 dots per inch the screen's. Only 32-bit BGRA with premultiplied or ignored alpha is
// drawn; the hardware type needs a reported hardware device (hardware_reported).
struct target_setup {
  // These fields have no starting values, so a setup may be read only after
  // resolve_target_properties has succeeded. The makers of window and DXGI surface targets return
  // its failure before touching them.
  D2D1_PIXEL_FORMAT format;
  float dpi_x, dpi_y;
  bool hardware;  // a hardware device is reported and the type allows it
};
// The defaults depend on the kind of target: windows pass ignored alpha, DXGI surfaces
// premultiplied alpha. The same request with an unknown alpha mode thus gives an opaque window
// target but a surface target with alpha.
HRESULT resolve_target_properties(const D2D1_RENDER_TARGET_PROPERTIES& properties, D2D1_PIXEL_FORMAT defaults,
                                  target_setup& setup);

// cairo's sampling for Direct2D's interpolation modes.
cairo_filter_t filter_of(D2D1_INTERPOLATION_MODE mode);
// An overload per enum lets both DrawBitmap methods write filter_of(mode) and have the type of the
// mode pick the conversion.
cairo_filter_t filter_of(D2D1_BITMAP_INTERPOLATION_MODE mode);

// A compatible target drawing into a bitmap of its own; defined with the bitmap target.
HRESULT create_compatible_target(canvas& parent, const D2D1_SIZE_F* size, const D2D1_SIZE_U* pixel_size,
                                 const D2D1_PIXEL_FORMAT* format, D2D1_COMPATIBLE_RENDER_TARGET_OPTIONS options,
                                 ID2D1BitmapRenderTarget** target);

// Outer must derive from ID2D1RenderTarget, which is also a base of ID2D1DeviceContext4, so the
// object holds that interface twice and one override here serves both copies. Outer cannot be
// ID2D1RenderTarget itself, because casts to it would then be ambiguous; a kind without an
// interface of its own passes an empty struct derived from it, as the DXGI surface target does.
template <class Outer, const IID& outer_id>
class render_target : public Outer, public ID2D1DeviceContext4, public ID2D1GdiInteropRenderTarget, public canvas_holder {
 public:
  // The reference points into this object, so it is good only while the target lives.
  canvas& held_canvas() override { return canvas_; }
  // The canvas gets its device, format and resolution here but no pixels. The derived target must
  // bind a surface before anything is drawn: the DXGI target does so in its constructor, the
  // window target in make_buffer, which can fail.
  render_target(ID2D1Factory* factory, ID2D1Device* device, D2D1_PIXEL_FORMAT format, float dpi_x, float dpi_y,
                bool hardware = false)
      : canvas_(factory, device, format, dpi_x, dpi_y), hardware_(hardware) {}
  // Virtual because Release passes on a render_target pointer: deleting through it must also
  // destroy what the derived target holds, such as its DXGI surface reference.
  virtual ~render_target() = default;

  // IUnknown: both faces share one count.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    if (!out) return E_POINTER;
    // IUnknown is answered with the Outer face whichever face is asked. COM compares objects by
    // that pointer, so handing out a different one per face would make one target look like two.
    bool outer = IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_ID2D1Resource) ||
                 IsEqualIID(id, IID_ID2D1RenderTarget) || IsEqualIID(id, outer_id);
    // The cast names the base because a plain conversion of this to IUnknown is ambiguous. An id
    // that matches none of the tests leaves the face null.
    IUnknown* face = outer ? static_cast<Outer*>(this) : nullptr;
    if (IsEqualIID(id, IID_ID2D1DeviceContext) || IsEqualIID(id, IID_ID2D1DeviceContext4))
      face = static_cast<ID2D1DeviceContext4*>(this);
    if (IsEqualIID(id, IID_ID2D1GdiInteropRenderTarget)) face = static_cast<ID2D1GdiInteropRenderTarget*>(this);
    return com::hand_out(face, out);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return references_.add(); }
  ULONG STDMETHODCALLTYPE Release() override { return references_.release(this); }

  void STDMETHODCALLTYPE GetFactory(ID2D1Factory** factory) const override {
    // The caller receives a reference of its own and must release it; the canvas keeps the one it
    // has.
    if (factory) *factory = com::ref<ID2D1Factory>(canvas_.factory()).copy();
  }

  // Resources of this target's device.
  HRESULT STDMETHODCALLTYPE CreateBitmap(D2D1_SIZE_U size, const void* source, UINT32 pitch,
                                         const D2D1_BITMAP_PROPERTIES* properties, ID2D1Bitmap** bitmap) override {
    D2D1_PIXEL_FORMAT format;
    float dpi_x, dpi_y;
    // The properties are resolved against the target's own format first, and the three locals hold
    // usable values only when this succeeds.
    if (!resolve_bitmap_format(properties, canvas_.format(), format, dpi_x, dpi_y)) {
      // create_bitmap is not reached on this path, so the caller's pointer is cleared here.
      if (bitmap) *bitmap = nullptr;
      return D2DERR_UNSUPPORTED_PIXEL_FORMAT;
    }
    return create_bitmap(canvas_.factory(), canvas_.device(), size, source, pitch, format, dpi_x, dpi_y, bitmap);
  }
  HRESULT STDMETHODCALLTYPE CreateBitmap(D2D1_SIZE_U size, const void* source, UINT32 pitch,
                                         const D2D1_BITMAP_PROPERTIES1* properties, ID2D1Bitmap1** bitmap) override {
    // Unlike the older overload, the properties go on unresolved, with the target's format beside
    // them, and create_bitmap1 settles both.
    return create_bitmap1(canvas_.factory(), canvas_.device(), size, source, pitch, properties, canvas_.format(), bitmap);
  }
  HRESULT STDMETHODCALLTYPE CreateBitmapBrush(ID2D1Bitmap* bitmap, const D2D1_BITMAP_BRUSH_PROPERTIES* bitmap_properties,
                                              const D2D1_BRUSH_PROPERTIES* properties, ID2D1BitmapBrush** brush) override {
    return create_bitmap_brush(canvas_.factory(), canvas_.device(), bitmap, bitmap_properties, properties, brush);
  }
  HRESULT STDMETHODCALLTYPE CreateSolidColorBrush(const D2D1_COLOR_F* color, const D2D1_BRUSH_PROPERTIES* properties,
                                                  ID2D1SolidColorBrush** brush) override {
    return create_solid_brush(canvas_.factory(), canvas_.device(), color, properties, brush);
  }
  HRESULT STDMETHODCALLTYPE CreateGradientStopCollection(const D2D1_GRADIENT_STOP* stops, UINT32 count,
                                                         D2D1_GAMMA gamma, D2D1_EXTEND_MODE extend,
                                                         ID2D1GradientStopCollection** collection) override {
    return create_gradient_stops(canvas_.factory(), canvas_.device(), stops, count, gamma, extend, collection);
  }
  HRESULT STDMETHODCALLTYPE CreateLinearGradientBrush(const D2D1_LINEAR_GRADIENT_BRUSH_PROPERTIES* gradient,
                                                      const D2D1_BRUSH_PROPERTIES* properties,
                                                      ID2D1GradientStopCollection* stops,
                                                      ID2D1LinearGradientBrush** brush) override {
    return create_linear_brush(canvas_.factory(), canvas_.device(), gradient, properties, stops, brush);
  }
  HRESULT STDMETHODCALLTYPE CreateRadialGradientBrush(const D2D1_RADIAL_GRADIENT_BRUSH_PROPERTIES* gradient,
                                                      const D2D1_BRUSH_PROPERTIES* properties,
                                                      ID2D1GradientStopCollection* stops,
                                                      ID2D1RadialGradientBrush** brush) override {
    return create_radial_brush(canvas_.factory(), canvas_.device(), gradient, properties, stops, brush);
  }
  HRESULT STDMETHODCALLTYPE CreateCompatibleRenderTarget(const D2D1_SIZE_F* size, const D2D1_SIZE_U* pixel_size,
                                                         const D2D1_PIXEL_FORMAT* format,
                                                         D2D1_COMPATIBLE_RENDER_TARGET_OPTIONS options,
                                                         ID2D1BitmapRenderTarget** target) override {
    // The parent's whole canvas is handed over, not just its factory and device as for the other
    // resources. The pointers for size and format are passed on unchecked.
    return create_compatible_target(canvas_, size, pixel_size, format, options, target);
  }
  HRESULT STDMETHODCALLTYPE CreateLayer(const D2D1_SIZE_F* size, ID2D1Layer** layer) override {
    // Only the result pointer is required. A null size makes a layer of 0 by 0.
    if (!layer) return E_INVALIDARG;
    *layer = new layer_object(canvas_.factory(), canvas_.device(), size ? *size : D2D1_SIZE_F{0, 0});
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE CreateEffect(REFCLSID effect_id, ID2D1Effect** effect) override {
    return create_effect(canvas_.factory(), canvas_.device(), effect_id, effect);
  }
  HRESULT STDMETHODCALLTYPE CreateCommandList(ID2D1CommandList** list) override {
    return create_command_list(canvas_.factory(), canvas_.device(), list);
  }

  // Drawing.
  void STDMETHODCALLTYPE DrawLine(D2D1_POINT_2F p0, D2D1_POINT_2F p1, ID2D1Brush* brush, FLOAT width,
                                 ID2D1StrokeStyle* style) override {
    // A line takes the same stroke path as the shapes, as figures made from its two end points.
    canvas_.stroke(figures_of(p0, p1), affine{}, brush, width, style);
  }
  void STDMETHODCALLTYPE DrawRectangle(const D2D1_RECT_F* rect, ID2D1Brush* brush, FLOAT width,
                                       ID2D1StrokeStyle* style) override {
    stroke_shape(rect, brush, width, style);
  }
  void STDMETHODCALLTYPE FillRectangle(const D2D1_RECT_F* rect, ID2D1Brush* brush) override {
    // A void drawing call has no result to return, so bad arguments are recorded on the canvas; in
    // Direct2D such errors surface from EndDraw.
    if (!rect) return canvas_.fail(E_INVALIDARG);
    // Plain rectangles have a canvas call of their own, while rounded rectangles and ellipses are
    // turned into figures by fill_shape.
    canvas_.fill_rect(*rect, brush);
  }
  void STDMETHODCALLTYPE DrawRoundedRectangle(const D2D1_ROUNDED_RECT* rect, ID2D1Brush* brush, FLOAT width,
                                              ID2D1StrokeStyle* style) override {
    stroke_shape(rect, brush, width, style);
  }
  void STDMETHODCALLTYPE FillRoundedRectangle(const D2D1_ROUNDED_RECT* rect, ID2D1Brush* brush) override {
    fill_shape(rect, brush);
  }
  void STDMETHODCALLTYPE DrawEllipse(const D2D1_ELLIPSE* ellipse, ID2D1Brush* brush, FLOAT width,
                                     ID2D1StrokeStyle* style) override {
    stroke_shape(ellipse, brush, width, style);
  }
  void STDMETHODCALLTYPE FillEllipse(const D2D1_ELLIPSE* ellipse, ID2D1Brush* brush) override {
    fill_shape(ellipse, brush);
  }
  void STDMETHODCALLTYPE DrawGeometry(ID2D1Geometry* geometry, ID2D1Brush* brush, FLOAT width,
                                      ID2D1StrokeStyle* style) override {
    canvas_.stroke_geometry(geometry, brush, width, style);
  }
  void STDMETHODCALLTYPE FillGeometry(ID2D1Geometry* geometry, ID2D1Brush* brush, ID2D1Brush* opacity_brush) override {
    canvas_.fill_geometry(geometry, brush, opacity_brush);
  }
  void STDMETHODCALLTYPE DrawBitmap(ID2D1Bitmap* bitmap, const D2D1_RECT_F* destination, FLOAT opacity,
                                    D2D1_BITMAP_INTERPOLATION_MODE mode, const D2D1_RECT_F* source) override {
    canvas_.draw_bitmap(bitmap, destination, opacity, filter_of(mode), source);
  }
  void STDMETHODCALLTYPE DrawBitmap(ID2D1Bitmap* bitmap, const D2D1_RECT_F* destination, FLOAT opacity,
                                    D2D1_INTERPOLATION_MODE mode, const D2D1_RECT_F* source,
                                    const D2D1_MATRIX_4X4_F* perspective) override {
    // Any perspective matrix is refused, even an identity one; callers must pass null to draw.
    if (perspective) return canvas_.fail(D2DERR_UNSUPPORTED_OPERATION);
    canvas_.draw_bitmap(bitmap, destination, opacity, filter_of(mode), source);
  }
  void STDMETHODCALLTYPE DrawImage(ID2D1Image* image, const D2D1_POINT_2F* offset, const D2D1_RECT_F* image_rect,
                                   D2D1_INTERPOLATION_MODE mode, D2D1_COMPOSITE_MODE composite) override {
    cairo_operator_t op;
    // op has no value until this call succeeds, so it must not be used before the check.
    if (!composite_operator(composite, op)) return canvas_.fail(E_INVALIDARG);
    // With an unbounded cairo operator, such as CAIRO_OPERATOR_IN, pixels the image does not cover
    // change too, so the canvas is told about this along with the operator.
    canvas_.draw_image(image, offset, image_rect, filter_of(mode), op, composite_is_unbounded(composite));
  }
  void STDMETHODCALLTYPE DrawGlyphRun(D2D1_POINT_2F origin, const DWRITE_GLYPH_RUN* run, ID2D1Brush* brush,
                                      DWRITE_MEASURING_MODE mode) override {
    canvas_.draw_glyph_run(origin, run, brush, mode);
  }
  void STDMETHODCALLTYPE DrawColorBitmapGlyphRun(DWRITE_GLYPH_IMAGE_FORMATS format, D2D1_POINT_2F origin,
                                                 const DWRITE_GLYPH_RUN* run, DWRITE_MEASURING_MODE,
                                                 D2D1_COLOR_BITMAP_GLYPH_SNAP_OPTION) override {
    // The formats are flag bits in rising order, and those below PNG are outlines, colour layers
    // and SVG. SVG (8) is therefore refused, while JPEG (0x20) passes. The format serves only for
    // this test: the canvas is not told which one was asked for.
    if (format < DWRITE_GLYPH_IMAGE_FORMATS_PNG) return canvas_.fail(E_INVALIDARG);
    canvas_.draw_color_bitmap_glyph_run(origin, run);
  }
  // No face here has SVG glyphs: there is nothing such a run could draw.
  void STDMETHODCALLTYPE DrawSvgGlyphRun(D2D1_POINT_2F, const DWRITE_GLYPH_RUN* run, ID2D1Brush*, ID2D1SvgGlyphStyle*,
                                         UINT32, DWRITE_MEASURING_MODE) override {
    if (!run) canvas_.fail(E_INVALIDARG);
  }
  void STDMETHODCALLTYPE Clear(const D2D1_COLOR_F* color) override { canvas_.clear(color); }

  // State.
  void STDMETHODCALLTYPE SetTransform(const D2D1_MATRIX_3X2_F* transform) override {
    // A null transform keeps the current one and records no error, unlike the null shapes above.
    if (transform) canvas_.transform = *transform;
  }
  void STDMETHODCALLTYPE GetTransform(D2D1_MATRIX_3X2_F* transform) const override {
    if (transform) *transform = canvas_.transform;
  }
  void STDMETHODCALLTYPE SetAntialiasMode(D2D1_ANTIALIAS_MODE mode) override { canvas_.antialias = mode; }
  D2D1_ANTIALIAS_MODE STDMETHODCALLTYPE GetAntialiasMode() const override { return canvas_.antialias; }
  void STDMETHODCALLTYPE SetTextAntialiasMode(D2D1_TEXT_ANTIALIAS_MODE mode) override { canvas_.text_antialias = mode; }
  D2D1_TEXT_ANTIALIAS_MODE STDMETHODCALLTYPE GetTextAntialiasMode() const override { return canvas_.text_antialias; }
  void STDMETHODCALLTYPE SetTags(D2D1_TAG tag1, D2D1_TAG tag2) override {
    canvas_.tag1 = tag1;
    canvas_.tag2 = tag2;
  }
  void STDMETHODCALLTYPE GetTags(D2D1_TAG* tag1, D2D1_TAG* tag2) const override {
    if (tag1) *tag1 = canvas_.tag1;
    if (tag2) *tag2 = canvas_.tag2;
  }
  void STDMETHODCALLTYPE SaveDrawingState(ID2D1DrawingStateBlock* block) const override {
    // A block that is not one of the layer's state blocks is left alone without an error, whereas
    // RestoreDrawingState fails for it. The values are matched by position, so swapping the two
    // tags would still compile.
    if (auto* b = as<state_block>(block))
      b->description = {canvas_.antialias, canvas_.text_antialias, canvas_.tag1, canvas_.tag2, canvas_.transform};
  }
  void STDMETHODCALLTYPE RestoreDrawingState(ID2D1DrawingStateBlock* block) override {
    auto* b = as<state_block>(block);
    if (!b) return canvas_.fail(E_INVALIDARG);
    // These are the same five values SaveDrawingState writes; a new one must be added to both.
    // Resolution, clips and layers are not part of the block, so restoring leaves them as they
    // are.
    canvas_.antialias = b->description.antialiasMode;
    canvas_.text_antialias = b->description.textAntialiasMode;
    canvas_.tag1 = b->description.tag1;
    canvas_.tag2 = b->description.tag2;
    canvas_.transform = b->description.transform;
  }

  // Clips and layers.
  void STDMETHODCALLTYPE PushLayer(const D2D1_LAYER_PARAMETERS* parameters, ID2D1Layer* layer) override {
    // Only the parameters are required, since they are dereferenced here; the layer is passed on
    // even when null.
    if (!parameters) return canvas_.fail(E_INVALIDARG);
    canvas_.push_layer(*parameters, layer);
  }
  void STDMETHODCALLTYPE PopLayer() override { canvas_.pop_layer(); }
  void STDMETHODCALLTYPE PushAxisAlignedClip(const D2D1_RECT_F* clip, D2D1_ANTIALIAS_MODE mode) override {
    if (!clip) return canvas_.fail(E_INVALIDARG);
    canvas_.push_clip(*clip, mode);
  }
  void STDMETHODCALLTYPE PopAxisAlignedClip() override { canvas_.pop_clip(); }

  // The session; targets over a device context copy pixels around it.
  void STDMETHODCALLTYPE BeginDraw() override {
    // The hook may bind another surface, as the window target does after its first frame, so it
    // must run before the session opens and not in the middle of one. A repeated BeginDraw skips
    // it but still reaches the canvas.
    if (!canvas_.drawing()) before_drawing();
    canvas_.begin_draw();
  }
  HRESULT STDMETHODCALLTYPE EndDraw(D2D1_TAG* tag1, D2D1_TAG* tag2) override {
    // Read before end_draw, which closes the session and would lose the answer.
    bool was_drawing = canvas_.drawing();
    HRESULT hr = canvas_.end_draw(tag1, tag2);
    // The hook also runs after a failed session, which lets the window target wipe a spoilt first
    // frame, and it may turn success into an error. An EndDraw without a session presents nothing
    // and returns the canvas's own result.
    return was_drawing ? after_drawing(hr) : hr;
  }

  // Description of the target.
  D2D1_PIXEL_FORMAT STDMETHODCALLTYPE GetPixelFormat() const override { return canvas_.format(); }
  void STDMETHODCALLTYPE SetDpi(FLOAT dpi_x, FLOAT dpi_y) override {
    // 0 and 0 ask for the screen's resolution; anything else must be positive.
    if (dpi_x == 0 && dpi_y == 0) dpi_x = dpi_y = screen_resolution();
    // Both values are checked before either is stored, so a bad pair changes nothing: 0 and 96,
    // for example, is ignored without an error. Infinity passes the comparison with 0, hence the
    // finite test.
    if (dpi_x > 0 && dpi_y > 0 && std::isfinite(dpi_x) && std::isfinite(dpi_y)) {
      canvas_.dpi_x = dpi_x;
      canvas_.dpi_y = dpi_y;
    }
  }
  void STDMETHODCALLTYPE GetDpi(FLOAT* dpi_x, FLOAT* dpi_y) const override {
    if (dpi_x) *dpi_x = canvas_.dpi_x;
    if (dpi_y) *dpi_y = canvas_.dpi_y;
  }
  D2D1_SIZE_F STDMETHODCALLTYPE GetSize() const override {
    D2D1_SIZE_U pixels = canvas_.pixel_size();
    // Device-independent units are 1/96 inch, so 800 by 600 pixels at 192 dots per inch give 400
    // by 300. SetDpi changes this size but not the pixel size.
    return {pixels.width * 96.0f / canvas_.dpi_x, pixels.height * 96.0f / canvas_.dpi_y};
  }
  D2D1_SIZE_U STDMETHODCALLTYPE GetPixelSize() const override { return canvas_.pixel_size(); }
  UINT32 STDMETHODCALLTYPE GetMaximumBitmapSize() const override { return max_bitmap_size; }
  BOOL STDMETHODCALLTYPE IsSupported(const D2D1_RENDER_TARGET_PROPERTIES* p) const override {
    if (!p) return FALSE;
    // A request for the default type passes both type tests; an explicit type must match what the
    // target was made for.
    if (p->type == D2D1_RENDER_TARGET_TYPE_HARDWARE && !hardware_) return FALSE;
    if (p->type == D2D1_RENDER_TARGET_TYPE_SOFTWARE && hardware_) return FALSE;
    D2D1_PIXEL_FORMAT own = canvas_.format();
    // An unknown format or alpha mode matches anything. A target with ignored alpha still answers
    // FALSE to an unknown format with premultiplied alpha. Resolution and usage are not looked at.
    return (p->pixelFormat.format == DXGI_FORMAT_UNKNOWN || p->pixelFormat.format == own.format) &&
           (p->pixelFormat.alphaMode == D2D1_ALPHA_MODE_UNKNOWN || p->pixelFormat.alphaMode == own.alphaMode);
  }
  void STDMETHODCALLTYPE GetDevice(ID2D1Device** device) const override {
    if (device) *device = com::ref<ID2D1Device>(canvas_.device()).copy();
  }
  void STDMETHODCALLTYPE SetTarget(ID2D1Image* image) override { set_target(image); }

  // GDI interop.
  HRESULT STDMETHODCALLTYPE GetDC(D2D1_DC_INITIALIZE_MODE mode, HDC* dc) override { return gdi_.get_dc(canvas_, mode, dc); }
  // The canvas is passed in on each call because gdi_interop keeps only its device context and
  // bitmap, not the target they belong to.
  HRESULT STDMETHODCALLTYPE ReleaseDC(const RECT* update) override { return gdi_.release_dc(canvas_, update); }
  // Made with GDI usage: GetDC hands out device contexts.
  void allow_gdi(bool on) { gdi_.compatible = on; }

 protected:
  // Called by BeginDraw while no session is open. It has no result, so an override reports trouble
  // through canvas_.fail.
  virtual void before_drawing() {}
  // Targets over windows, device contexts and their own bitmaps keep what they draw into.
  virtual void set_target(ID2D1Image*) { canvas_.fail(D2DERR_INVALID_CALL); }
  // After a session; the result of EndDraw, given the session's.
  virtual HRESULT after_drawing(HRESULT drawn) { return drawn; }

  // Holds the drawing state as well as the bound surface, so the Outer and device-context faces
  // see each other's changes.
  canvas canvas_;
  // Not GDI-compatible until allow_gdi says so; the makers call it with the usage flag before
  // handing the target out.
  gdi_interop gdi_;
  const bool hardware_;  // made for a hardware device (which tests alone report)

 private:
  // The shape's type selects the figures_of overload, so rectangles, rounded rectangles and
  // ellipses share one null check and one stroke call.
  template <class Shape>
  void stroke_shape(const Shape* shape, ID2D1Brush* brush, FLOAT width, ID2D1StrokeStyle* style) {
    if (!shape) return canvas_.fail(E_INVALIDARG);
    canvas_.stroke(figures_of(*shape), affine{}, brush, width, style);
  }
  template <class Shape>
  void fill_shape(const Shape* shape, ID2D1Brush* brush) {
    if (!shape) return canvas_.fail(E_INVALIDARG);
    canvas_.fill(figures_of(*shape), affine{}, brush);
  }

  // Counting starts at one for the maker: create_dxgi_surface_target hands out a new target
  // without another AddRef, and create_hwnd_target adopts it.
  com::ref_count references_;
};

}  // namespace winapi::d2d
