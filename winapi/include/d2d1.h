// Direct2D as far as the engine reaches it: the factory, geometries and their sinks, stroke
// styles, brushes, bitmaps, layers, drawing state blocks and render targets (window,
// device-context, DXGI surface and compatible bitmap targets), with the matrix helpers "d2d1.dll" exports.
#pragma once

#include "dcommon.h"
#include "winerror.h"

// The types here are named but not defined because the declarations below use them through
// pointers alone. A caller that wants to call methods on a surface, or fill in a glyph run, must
// include the header named beside it.
struct IDWriteRenderingParams;
struct IDXGISurface;  // dxgi.h
struct DWRITE_GLYPH_RUN;  // dwrite.h
// These names are needed ahead of their definitions: GetFactory in the base resource mentions the
// factory, which is defined last, and the layer parameters point to a geometry and a brush before
// either interface appears.
struct ID2D1Factory;
struct ID2D1Geometry;
struct ID2D1StrokeStyle;
struct ID2D1Brush;
struct ID2D1Bitmap;
struct ID2D1RenderTarget;

// How far, in the units of the geometry, the straight lines standing in for a curve may stray from
// it. The overloads without a tolerance argument pass this value; a smaller one follows curves
// more closely at the cost of more segments.
#define D2D1_DEFAULT_FLATTENING_TOLERANCE (0.25f)

// The cast carries the sign. Where long has 64 bits the literal is the positive 2,291,728,385; as
// a 32-bit HRESULT it becomes negative, which is what FAILED tests for. Comparing a result with
// the bare literal would not match there.
#define D2DERR_WRONG_STATE ((HRESULT)0x88990001L)
#define D2DERR_NOT_INITIALIZED ((HRESULT)0x88990002L)
#define D2DERR_UNSUPPORTED_OPERATION ((HRESULT)0x88990003L)
#define D2DERR_SCANNER_FAILED ((HRESULT)0x88990004L)
#define D2DERR_DISPLAY_STATE_INVALID ((HRESULT)0x88990006L)
#define D2DERR_ZERO_VECTOR ((HRESULT)0x88990007L)
#define D2DERR_INTERNAL_ERROR ((HRESULT)0x88990008L)
#define D2DERR_INVALID_CALL ((HRESULT)0x8899000AL)
#define D2DERR_NO_HARDWARE_DEVICE ((HRESULT)0x8899000BL)
// EndDraw reports this when the device behind a target is gone. The caller must release the target
// together with the bitmaps, brushes and layers made by it, then create them again; geometries and
// stroke styles come from the factory and can be kept.
#define D2DERR_RECREATE_TARGET ((HRESULT)0x8899000CL)
#define D2DERR_TOO_MANY_SHADER_ELEMENTS ((HRESULT)0x8899000DL)
#define D2DERR_SHADER_COMPILE_FAILED ((HRESULT)0x8899000EL)
#define D2DERR_MAX_TEXTURE_SIZE_EXCEEDED ((HRESULT)0x8899000FL)
#define D2DERR_UNSUPPORTED_VERSION ((HRESULT)0x88990010L)
#define D2DERR_BAD_NUMBER ((HRESULT)0x88990011L)
#define D2DERR_WRONG_FACTORY ((HRESULT)0x88990012L)
#define D2DERR_LAYER_ALREADY_IN_USE ((HRESULT)0x88990013L)
#define D2DERR_POP_CALL_DID_NOT_MATCH_PUSH ((HRESULT)0x88990014L)
#define D2DERR_WRONG_RESOURCE_DOMAIN ((HRESULT)0x88990015L)
#define D2DERR_PUSH_POP_UNBALANCED ((HRESULT)0x88990016L)
#define D2DERR_TARGET_NOT_GDI_COMPATIBLE ((HRESULT)0x8899001AL)
#define D2DERR_INVALID_GRAPH_CONFIGURATION ((HRESULT)0x88990028L)
#define D2DERR_CYCLIC_GRAPH ((HRESULT)0x8899002AL)
#define D2DERR_BITMAP_BOUND_AS_TARGET ((HRESULT)0x8899002BL)
#define D2DERR_INVALID_PROPERTY ((HRESULT)0x8899002DL)
// Unlike the codes above, this one starts with 0x8898, the range of the Windows Imaging Component.
// Code that recognises Direct2D failures by their upper half, 0x8899, does not catch it.
#define D2DERR_UNSUPPORTED_PIXEL_FORMAT ((HRESULT)0x88982F80L)

// A number the caller picks to mark a stretch of drawing. It has no influence on what is drawn; it
// comes back from EndDraw to show where a failure happened.
typedef UINT64 D2D1_TAG;

// Channels run from 0 to 1 rather than to 255, and alpha is straight: half-transparent red is (1,
// 0, 0, 0.5), not (0.5, 0, 0, 0.5).
typedef struct D2D1_COLOR_F {
  FLOAT r;
  FLOAT g;
  FLOAT b;
  FLOAT a;
} D2D1_COLOR_F, D2D_COLOR_F;

typedef enum D2D1_FACTORY_TYPE {
  // With this type the caller promises not to use the factory and its objects from several threads
  // at once; the multi-threaded type is for callers that cannot promise that.
  D2D1_FACTORY_TYPE_SINGLE_THREADED = 0,
  D2D1_FACTORY_TYPE_MULTI_THREADED = 1,
  // Not a value to pass. An enumerator this large makes the enumeration at least 32 bits wide, so
  // structures that hold one keep their layout; the same entry in the enumerations below serves
  // the same end.
  D2D1_FACTORY_TYPE_FORCE_DWORD = 0xffffffff,
} D2D1_FACTORY_TYPE;

typedef enum D2D1_DEBUG_LEVEL {
  D2D1_DEBUG_LEVEL_NONE = 0,
  D2D1_DEBUG_LEVEL_ERROR = 1,
  D2D1_DEBUG_LEVEL_WARNING = 2,
  D2D1_DEBUG_LEVEL_INFORMATION = 3,
  D2D1_DEBUG_LEVEL_FORCE_DWORD = 0xffffffff,
} D2D1_DEBUG_LEVEL;

typedef struct D2D1_FACTORY_OPTIONS {
  D2D1_DEBUG_LEVEL debugLevel;
} D2D1_FACTORY_OPTIONS;

typedef enum D2D1_ANTIALIAS_MODE {
  // Edges are blended by how much of a pixel they cover. Two shapes that share an edge inside a
  // pixel are blended one after the other, so a faint seam of the background can show between
  // them; the aliased mode avoids it with hard edges.
  D2D1_ANTIALIAS_MODE_PER_PRIMITIVE = 0,
  D2D1_ANTIALIAS_MODE_ALIASED = 1,
  D2D1_ANTIALIAS_MODE_FORCE_DWORD = 0xffffffff,
} D2D1_ANTIALIAS_MODE;

typedef enum D2D1_TEXT_ANTIALIAS_MODE {
  D2D1_TEXT_ANTIALIAS_MODE_DEFAULT = 0,
  D2D1_TEXT_ANTIALIAS_MODE_CLEARTYPE = 1,
  D2D1_TEXT_ANTIALIAS_MODE_GRAYSCALE = 2,
  D2D1_TEXT_ANTIALIAS_MODE_ALIASED = 3,
  D2D1_TEXT_ANTIALIAS_MODE_FORCE_DWORD = 0xffffffff,
} D2D1_TEXT_ANTIALIAS_MODE;

typedef enum D2D1_CAP_STYLE {
  D2D1_CAP_STYLE_FLAT = 0,
  D2D1_CAP_STYLE_SQUARE = 1,
  D2D1_CAP_STYLE_ROUND = 2,
  D2D1_CAP_STYLE_TRIANGLE = 3,
  D2D1_CAP_STYLE_FORCE_DWORD = 0xffffffff,
} D2D1_CAP_STYLE;

typedef enum D2D1_LINE_JOIN {
  D2D1_LINE_JOIN_MITER = 0,
  D2D1_LINE_JOIN_BEVEL = 1,
  D2D1_LINE_JOIN_ROUND = 2,
  // Differs from the plain miter when a sharp corner exceeds the miter limit: this join then turns
  // into a bevel, while the plain miter is cut off at the limit.
  D2D1_LINE_JOIN_MITER_OR_BEVEL = 3,
  D2D1_LINE_JOIN_FORCE_DWORD = 0xffffffff,
} D2D1_LINE_JOIN;

typedef enum D2D1_DASH_STYLE {
  D2D1_DASH_STYLE_SOLID = 0,
  D2D1_DASH_STYLE_DASH = 1,
  D2D1_DASH_STYLE_DOT = 2,
  D2D1_DASH_STYLE_DASH_DOT = 3,
  // The pattern comes from the dash array given to CreateStrokeStyle. The other styles have
  // built-in patterns and are used with no array and a count of 0.
  D2D1_DASH_STYLE_DASH_DOT_DOT = 4,
  D2D1_DASH_STYLE_CUSTOM = 5,
  D2D1_DASH_STYLE_FORCE_DWORD = 0xffffffff,
} D2D1_DASH_STYLE;

typedef enum D2D1_SWEEP_DIRECTION {
  D2D1_SWEEP_DIRECTION_COUNTER_CLOCKWISE = 0,
  D2D1_SWEEP_DIRECTION_CLOCKWISE = 1,
  D2D1_SWEEP_DIRECTION_FORCE_DWORD = 0xffffffff,
} D2D1_SWEEP_DIRECTION;

// Two end points and two radii generally leave four possible arcs. This choice picks between the
// arcs up to 180 degrees and the longer ones; the sweep direction then settles which of the
// remaining two is meant.
typedef enum D2D1_ARC_SIZE {
  D2D1_ARC_SIZE_SMALL = 0,
  D2D1_ARC_SIZE_LARGE = 1,
  D2D1_ARC_SIZE_FORCE_DWORD = 0xffffffff,
} D2D1_ARC_SIZE;

// For a geometry spanning 0 to 10 combined with an input spanning 5 to 15, union gives 0 to 15,
// intersect 5 to 10, xor 0 to 5 and 10 to 15, and exclude 0 to 5. Exclude takes the input away
// from the geometry called, so there the order of the two matters.
typedef enum D2D1_COMBINE_MODE {
  D2D1_COMBINE_MODE_UNION = 0,
  D2D1_COMBINE_MODE_INTERSECT = 1,
  D2D1_COMBINE_MODE_XOR = 2,
  D2D1_COMBINE_MODE_EXCLUDE = 3,
  D2D1_COMBINE_MODE_FORCE_DWORD = 0xffffffff,
} D2D1_COMBINE_MODE;

// Colours between stops are interpolated in sRGB.
typedef enum D2D1_GAMMA {
  D2D1_GAMMA_2_2 = 0,
  D2D1_GAMMA_FORCE_DWORD = 0xffffffff,
} D2D1_GAMMA;

// Decides what is painted beyond the ends of a gradient or the edges of a bitmap. At position
// 1.25, clamp uses the value at 1, wrap the one at 0.25 and mirror the one at 0.75.
typedef enum D2D1_EXTEND_MODE {
  D2D1_EXTEND_MODE_CLAMP = 0,
  D2D1_EXTEND_MODE_WRAP = 1,
  D2D1_EXTEND_MODE_MIRROR = 2,
  D2D1_EXTEND_MODE_FORCE_DWORD = 0xffffffff,
} D2D1_EXTEND_MODE;

typedef enum D2D1_BITMAP_INTERPOLATION_MODE {
  D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR = 0,
  D2D1_BITMAP_INTERPOLATION_MODE_LINEAR = 1,
  D2D1_BITMAP_INTERPOLATION_MODE_FORCE_DWORD = 0xffffffff,
} D2D1_BITMAP_INTERPOLATION_MODE;

typedef enum D2D1_LAYER_OPTIONS {
  D2D1_LAYER_OPTIONS_NONE = 0,
  D2D1_LAYER_OPTIONS_INITIALIZE_FOR_CLEARTYPE = 1,
  D2D1_LAYER_OPTIONS_FORCE_DWORD = 0xffffffff,
} D2D1_LAYER_OPTIONS;

typedef enum D2D1_COMPATIBLE_RENDER_TARGET_OPTIONS {
  D2D1_COMPATIBLE_RENDER_TARGET_OPTIONS_NONE = 0,
  // Needed on a compatible target that will be asked for its ID2D1GdiInteropRenderTarget; the flag
  // with the same purpose for other targets is in the usage enumeration below.
  D2D1_COMPATIBLE_RENDER_TARGET_OPTIONS_GDI_COMPATIBLE = 1,
  D2D1_COMPATIBLE_RENDER_TARGET_OPTIONS_FORCE_DWORD = 0xffffffff,
} D2D1_COMPATIBLE_RENDER_TARGET_OPTIONS;

typedef enum D2D1_RENDER_TARGET_TYPE {
  D2D1_RENDER_TARGET_TYPE_DEFAULT = 0,
  D2D1_RENDER_TARGET_TYPE_SOFTWARE = 1,
  D2D1_RENDER_TARGET_TYPE_HARDWARE = 2,
  D2D1_RENDER_TARGET_TYPE_FORCE_DWORD = 0xffffffff,
} D2D1_RENDER_TARGET_TYPE;

// These are bits and may be combined. In C++ the built-in | of two enumerators yields an integer,
// so the result needs a cast back to this type before it can be stored in the properties.
typedef enum D2D1_RENDER_TARGET_USAGE {
  D2D1_RENDER_TARGET_USAGE_NONE = 0,
  D2D1_RENDER_TARGET_USAGE_FORCE_BITMAP_REMOTING = 1,
  D2D1_RENDER_TARGET_USAGE_GDI_COMPATIBLE = 2,
} D2D1_RENDER_TARGET_USAGE;

// The numbers equal the Direct3D feature levels 9.1 and 10.0, not a count of their own; default
// leaves the requirement open.
typedef enum D2D1_FEATURE_LEVEL {
  D2D1_FEATURE_LEVEL_DEFAULT = 0,
  D2D1_FEATURE_LEVEL_9 = 0x9100,
  D2D1_FEATURE_LEVEL_10 = 0xa000,
  D2D1_FEATURE_LEVEL_FORCE_DWORD = 0xffffffff,
} D2D1_FEATURE_LEVEL;

typedef struct D2D1_RENDER_TARGET_PROPERTIES {
  D2D1_RENDER_TARGET_TYPE type;
  D2D1_PIXEL_FORMAT pixelFormat;
  FLOAT dpiX;  // 0: the screen's
  FLOAT dpiY;
  D2D1_RENDER_TARGET_USAGE usage;
  D2D1_FEATURE_LEVEL minLevel;
} D2D1_RENDER_TARGET_PROPERTIES;

// Bits that may be combined. Without retain, the contents of the back buffer must not be relied on
// after EndDraw, so each frame has to be drawn in full; immediately presents without waiting for
// the display's refresh.
typedef enum D2D1_PRESENT_OPTIONS {
  D2D1_PRESENT_OPTIONS_NONE = 0,
  D2D1_PRESENT_OPTIONS_RETAIN_CONTENTS = 1,
  D2D1_PRESENT_OPTIONS_IMMEDIATELY = 2,
  D2D1_PRESENT_OPTIONS_FORCE_DWORD = 0xffffffff,
} D2D1_PRESENT_OPTIONS;

typedef struct D2D1_HWND_RENDER_TARGET_PROPERTIES {
  HWND hwnd;
  // In physical pixels, unlike the coordinates of the drawing calls. It does not stand for the
  // window's size later on: after the window changes, the caller passes the new size to Resize.
  D2D1_SIZE_U pixelSize;
  D2D1_PRESENT_OPTIONS presentOptions;
} D2D1_HWND_RENDER_TARGET_PROPERTIES;

typedef enum D2D1_WINDOW_STATE {
  D2D1_WINDOW_STATE_NONE = 0,
  D2D1_WINDOW_STATE_OCCLUDED = 1,
  D2D1_WINDOW_STATE_FORCE_DWORD = 0xffffffff,
} D2D1_WINDOW_STATE;

typedef struct D2D1_BITMAP_PROPERTIES {
  D2D1_PIXEL_FORMAT pixelFormat;
  FLOAT dpiX;
  FLOAT dpiY;
} D2D1_BITMAP_PROPERTIES;

typedef struct D2D1_ROUNDED_RECT {
  D2D1_RECT_F rect;
  FLOAT radiusX;
  FLOAT radiusY;
} D2D1_ROUNDED_RECT;

// Given by centre and radii, not by a box. Centre (50, 40) with radii 20 and 10 covers 30 to 70
// across and 30 to 50 down.
typedef struct D2D1_ELLIPSE {
  D2D1_POINT_2F point;
  FLOAT radiusX;
  FLOAT radiusY;
} D2D1_ELLIPSE;

// The start is not stored: it is the point where the figure stands when the segment is added. The
// first point is the control point, which the curve generally does not touch, and the second is
// the end.
typedef struct D2D1_QUADRATIC_BEZIER_SEGMENT {
  D2D1_POINT_2F point1;
  D2D1_POINT_2F point2;
} D2D1_QUADRATIC_BEZIER_SEGMENT;

typedef struct D2D1_ARC_SEGMENT {
  D2D1_POINT_2F point;
  // The two radii, not the width and height of the ellipse. An arc from (0, 0) to (20, 0) with
  // size (10, 10) is a half circle; giving 20 as if it were a diameter would yield a flatter arc.
  D2D1_SIZE_F size;
  FLOAT rotationAngle;  // degrees
  D2D1_SWEEP_DIRECTION sweepDirection;
  D2D1_ARC_SIZE arcSize;
} D2D1_ARC_SEGMENT;

typedef struct D2D1_STROKE_STYLE_PROPERTIES {
  D2D1_CAP_STYLE startCap;
  D2D1_CAP_STYLE endCap;
  D2D1_CAP_STYLE dashCap;
  D2D1_LINE_JOIN lineJoin;
  FLOAT miterLimit;
  D2D1_DASH_STYLE dashStyle;
  // Counted in stroke widths, like the entries of a custom dash array. The array {2, 1} on a
  // stroke 3 wide draws 6 and skips 3; an offset of 1 starts 3 units into that pattern.
  FLOAT dashOffset;
} D2D1_STROKE_STYLE_PROPERTIES;

typedef struct D2D1_GRADIENT_STOP {
  // Runs from 0 at the start of the gradient to 1 at its end. What lies outside that range is
  // settled by the extend mode of the stop collection, not by the stop.
  FLOAT position;
  D2D1_COLOR_F color;
} D2D1_GRADIENT_STOP;

// Passing null instead of this structure means full opacity and no transform. A zeroed structure
// does not mean the same: its opacity of 0 makes the brush invisible and its all-zero matrix
// collapses the plane to a point.
typedef struct D2D1_BRUSH_PROPERTIES {
  FLOAT opacity;
  D2D1_MATRIX_3X2_F transform;
} D2D1_BRUSH_PROPERTIES;

typedef struct D2D1_BITMAP_BRUSH_PROPERTIES {
  D2D1_EXTEND_MODE extendModeX;
  D2D1_EXTEND_MODE extendModeY;
  D2D1_BITMAP_INTERPOLATION_MODE interpolationMode;
} D2D1_BITMAP_BRUSH_PROPERTIES;

// The points lie in the brush's own space, not relative to the shape painted. Moving a shape
// therefore leaves the gradient where it was; to carry it along, the brush's transform has to move
// too.
typedef struct D2D1_LINEAR_GRADIENT_BRUSH_PROPERTIES {
  D2D1_POINT_2F startPoint;
  D2D1_POINT_2F endPoint;
} D2D1_LINEAR_GRADIENT_BRUSH_PROPERTIES;

typedef struct D2D1_RADIAL_GRADIENT_BRUSH_PROPERTIES {
  D2D1_POINT_2F center;
  // Relative to the centre, not a point of its own: with centre (50, 50) and offset (10, 0) the
  // gradient starts at (60, 50). Zero keeps it at the centre.
  D2D1_POINT_2F gradientOriginOffset;
  FLOAT radiusX;
  FLOAT radiusY;
} D2D1_RADIAL_GRADIENT_BRUSH_PROPERTIES;

// The mask and the opacity brush may be null, meaning no mask and no brush. The pointers are plain
// and hold no reference, so the objects must be alive when PushLayer gets them. Opacity and
// maskTransform have to be set even when unused: zeroes would hide the content or collapse the
// mask.
typedef struct D2D1_LAYER_PARAMETERS {
  D2D1_RECT_F contentBounds;
  ID2D1Geometry* geometricMask;
  D2D1_ANTIALIAS_MODE maskAntialiasMode;
  D2D1_MATRIX_3X2_F maskTransform;
  FLOAT opacity;
  ID2D1Brush* opacityBrush;
  D2D1_LAYER_OPTIONS layerOptions;
} D2D1_LAYER_PARAMETERS;

// The starting contents of a drawing state block. Clips and layers are not part of it, so
// restoring a block does not undo a push.
typedef struct D2D1_DRAWING_STATE_DESCRIPTION {
  D2D1_ANTIALIAS_MODE antialiasMode;
  D2D1_TEXT_ANTIALIAS_MODE textAntialiasMode;
  D2D1_TAG tag1;
  D2D1_TAG tag2;
  D2D1_MATRIX_3X2_F transform;
} D2D1_DRAWING_STATE_DESCRIPTION;

// Resources: objects made by a factory or by a render target of one device.
struct ID2D1Resource : IUnknown {
  // Follows the COM rule for objects handed out through a pointer: the caller receives a reference
  // of its own and must release it. The other getters below that fill an interface pointer work
  // the same way.
  virtual void STDMETHODCALLTYPE GetFactory(ID2D1Factory** factory) const = 0;
};

// There are getters and no setters, so a style cannot change after creation and one can serve many
// strokes. A different width needs no new style, as the width is an argument of the drawing call.
struct ID2D1StrokeStyle : ID2D1Resource {
  virtual D2D1_CAP_STYLE STDMETHODCALLTYPE GetStartCap() const = 0;
  virtual D2D1_CAP_STYLE STDMETHODCALLTYPE GetEndCap() const = 0;
  virtual D2D1_CAP_STYLE STDMETHODCALLTYPE GetDashCap() const = 0;
  virtual FLOAT STDMETHODCALLTYPE GetMiterLimit() const = 0;
  virtual D2D1_LINE_JOIN STDMETHODCALLTYPE GetLineJoin() const = 0;
  virtual FLOAT STDMETHODCALLTYPE GetDashOffset() const = 0;
  virtual D2D1_DASH_STYLE STDMETHODCALLTYPE GetDashStyle() const = 0;
  virtual UINT32 STDMETHODCALLTYPE GetDashesCount() const = 0;
  // The caller supplies the array and its length, so GetDashesCount comes first to size it.
  virtual void STDMETHODCALLTYPE GetDashes(FLOAT* dashes, UINT32 count) const = 0;
};

// Segments continue from the figure's current point, so they belong between BeginFigure and
// EndFigure of the base sink; Close then ends the description. An AddLine to (10, 0) followed by
// one to (10, 10) draws the second line from (10, 0).
struct ID2D1GeometrySink : ID2D1SimplifiedGeometrySink {
  virtual void STDMETHODCALLTYPE AddLine(D2D1_POINT_2F point) = 0;
  virtual void STDMETHODCALLTYPE AddBezier(const D2D1_BEZIER_SEGMENT* bezier) = 0;
  virtual void STDMETHODCALLTYPE AddQuadraticBezier(const D2D1_QUADRATIC_BEZIER_SEGMENT* bezier) = 0;
  virtual void STDMETHODCALLTYPE AddQuadraticBeziers(const D2D1_QUADRATIC_BEZIER_SEGMENT* beziers, UINT32 count) = 0;
  virtual void STDMETHODCALLTYPE AddArc(const D2D1_ARC_SEGMENT* arc) = 0;

  // The overloads taking a reference just pass its address to the virtual ones and add no entry to
  // the virtual table. A class that overrides the pointer form hides them by name, so they are
  // reached through a pointer to the interface rather than to the class.
  void AddBezier(const D2D1_BEZIER_SEGMENT& bezier) { AddBezier(&bezier); }
  void AddQuadraticBezier(const D2D1_QUADRATIC_BEZIER_SEGMENT& bezier) { AddQuadraticBezier(&bezier); }
  void AddArc(const D2D1_ARC_SEGMENT& arc) { AddArc(&arc); }
};

// Hit tests and bounds take a world transform (null: identity); combining writes the result
// into a sink as closed filled figures of straight lines.
struct ID2D1Geometry : ID2D1Resource {
  // Bounds of the filled shape alone; a stroke drawn along it reaches further out.
  virtual HRESULT STDMETHODCALLTYPE GetBounds(const D2D1_MATRIX_3X2_F* world, D2D1_RECT_F* bounds) const = 0;
  // The stroke is laid around the outline first and the world transform applied after, so a scale
  // of 2 also doubles the width that is tested. Check the HRESULT before reading the answer: the
  // BOOL carries no meaning after a failure.
  virtual HRESULT STDMETHODCALLTYPE StrokeContainsPoint(D2D1_POINT_2F point, FLOAT stroke_width,
                                                        ID2D1StrokeStyle* style, const D2D1_MATRIX_3X2_F* world,
                                                        FLOAT tolerance, BOOL* contains) const = 0;
  virtual HRESULT STDMETHODCALLTYPE FillContainsPoint(D2D1_POINT_2F point, const D2D1_MATRIX_3X2_F* world,
                                                      FLOAT tolerance, BOOL* contains) const = 0;
  // The transform applies to the input alone; the geometry called is taken as it is and neither
  // one is altered. The result is added to the sink without closing it, so the caller still has to
  // call Close.
  virtual HRESULT STDMETHODCALLTYPE CombineWithGeometry(ID2D1Geometry* input, D2D1_COMBINE_MODE mode,
                                                        const D2D1_MATRIX_3X2_F* input_transform, FLOAT tolerance,
                                                        ID2D1SimplifiedGeometrySink* sink) const = 0;

  HRESULT GetBounds(const D2D1_MATRIX_3X2_F& world, D2D1_RECT_F* bounds) const { return GetBounds(&world, bounds); }
  HRESULT StrokeContainsPoint(D2D1_POINT_2F point, FLOAT stroke_width, ID2D1StrokeStyle* style,
                              const D2D1_MATRIX_3X2_F& world, FLOAT tolerance, BOOL* contains) const {
    return StrokeContainsPoint(point, stroke_width, style, &world, tolerance, contains);
  }
  // The short forms without a tolerance take the matrix by pointer, where null stands for
  // identity; a caller holding a matrix passes its address.
  HRESULT StrokeContainsPoint(D2D1_POINT_2F point, FLOAT stroke_width, ID2D1StrokeStyle* style,
                              const D2D1_MATRIX_3X2_F* world, BOOL* contains) const {
    return StrokeContainsPoint(point, stroke_width, style, world, D2D1_DEFAULT_FLATTENING_TOLERANCE, contains);
  }
  HRESULT FillContainsPoint(D2D1_POINT_2F point, const D2D1_MATRIX_3X2_F& world, FLOAT tolerance, BOOL* contains) const {
    return FillContainsPoint(point, &world, tolerance, contains);
  }
  HRESULT FillContainsPoint(D2D1_POINT_2F point, const D2D1_MATRIX_3X2_F* world, BOOL* contains) const {
    return FillContainsPoint(point, world, D2D1_DEFAULT_FLATTENING_TOLERANCE, contains);
  }
  HRESULT CombineWithGeometry(ID2D1Geometry* input, D2D1_COMBINE_MODE mode, const D2D1_MATRIX_3X2_F* input_transform,
                              ID2D1SimplifiedGeometrySink* sink) const {
    return CombineWithGeometry(input, mode, input_transform, D2D1_DEFAULT_FLATTENING_TOLERANCE, sink);
  }
  // The call below takes the address of the matrix, which picks the virtual overload with the
  // tolerance, so these forms do not call themselves.
  HRESULT CombineWithGeometry(ID2D1Geometry* input, D2D1_COMBINE_MODE mode, const D2D1_MATRIX_3X2_F& input_transform,
                              ID2D1SimplifiedGeometrySink* sink) const {
    return CombineWithGeometry(input, mode, &input_transform, D2D1_DEFAULT_FLATTENING_TOLERANCE, sink);
  }
};

// Opened once: a second Open answers D2DERR_WRONG_STATE.
struct ID2D1PathGeometry : ID2D1Geometry {
  // The shape is described through the sink received here and becomes usable once that sink is
  // closed. Until then drawing or testing the geometry has nothing valid to work on.
  virtual HRESULT STDMETHODCALLTYPE Open(ID2D1GeometrySink** sink) = 0;
  // Replays the stored figures into a sink of the caller's, which is how a path is copied: open a
  // second path geometry and stream this one into its sink.
  virtual HRESULT STDMETHODCALLTYPE Stream(ID2D1GeometrySink* sink) const = 0;
  virtual HRESULT STDMETHODCALLTYPE GetSegmentCount(UINT32* count) const = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFigureCount(UINT32* count) const = 0;
};

// Pairs a source geometry with a matrix fixed at creation. As there is no setter, moving a shape
// means making another of these from the same source, which leaves the source untouched.
struct ID2D1TransformedGeometry : ID2D1Geometry {
  virtual void STDMETHODCALLTYPE GetSourceGeometry(ID2D1Geometry** source) const = 0;
  virtual void STDMETHODCALLTYPE GetTransform(D2D1_MATRIX_3X2_F* transform) const = 0;
};

// Opaque to callers: SaveDrawingState fills it and RestoreDrawingState reads it back, and it can
// be reused for further saves.
struct ID2D1DrawingStateBlock : ID2D1Resource {};

struct ID2D1Brush : ID2D1Resource {
  // Multiplies the alpha the brush already has: a colour with alpha 0.5 under opacity 0.5 paints
  // at 0.25. The setting stays with the brush, so later drawing with it is affected until it is
  // set again.
  virtual void STDMETHODCALLTYPE SetOpacity(FLOAT opacity) = 0;
  virtual void STDMETHODCALLTYPE SetTransform(const D2D1_MATRIX_3X2_F* transform) = 0;
  virtual FLOAT STDMETHODCALLTYPE GetOpacity() const = 0;
  virtual void STDMETHODCALLTYPE GetTransform(D2D1_MATRIX_3X2_F* transform) const = 0;

  void SetTransform(const D2D1_MATRIX_3X2_F& transform) { SetTransform(&transform); }
};

struct ID2D1SolidColorBrush : ID2D1Brush {
  virtual void STDMETHODCALLTYPE SetColor(const D2D1_COLOR_F* color) = 0;
  virtual D2D1_COLOR_F STDMETHODCALLTYPE GetColor() const = 0;

  void SetColor(const D2D1_COLOR_F& color) { SetColor(&color); }
};

// These interfaces add no methods. Through them a brush offers just the opacity and transform of
// its base, so changed stops need a new collection and a new brush; the distinct types keep the
// creation calls from being mixed up.
struct ID2D1GradientStopCollection : ID2D1Resource {};
struct ID2D1LinearGradientBrush : ID2D1Brush {};
struct ID2D1RadialGradientBrush : ID2D1Brush {};
struct ID2D1BitmapBrush : ID2D1Brush {};

struct ID2D1Image : ID2D1Resource {};

// Sizes are in device-independent pixels (pixels at 96 dots per inch).
struct ID2D1Bitmap : ID2D1Image {
  // Derived from the pixel size and the resolution: 300 pixels at 144 dots per inch make 300 × 96
  // / 144 = 200 units. Use GetPixelSize for memory and copy rectangles, which count in pixels.
  virtual D2D1_SIZE_F STDMETHODCALLTYPE GetSize() const = 0;
  virtual D2D1_SIZE_U STDMETHODCALLTYPE GetPixelSize() const = 0;
  virtual D2D1_PIXEL_FORMAT STDMETHODCALLTYPE GetPixelFormat() const = 0;
  virtual void STDMETHODCALLTYPE GetDpi(FLOAT* dpi_x, FLOAT* dpi_y) const = 0;
  // A null destination means the top left corner and a null source the whole bitmap. The copy
  // neither scales nor converts, so both bitmaps need the same pixel format and the area has to
  // fit.
  virtual HRESULT STDMETHODCALLTYPE CopyFromBitmap(const D2D1_POINT_2U* destination, ID2D1Bitmap* bitmap,
                                                   const D2D1_RECT_U* source) = 0;
  virtual HRESULT STDMETHODCALLTYPE CopyFromRenderTarget(const D2D1_POINT_2U* destination, ID2D1RenderTarget* target,
                                                         const D2D1_RECT_U* source) = 0;
  // The pitch is the number of bytes from one row to the next, not a pixel count: a 10 pixel wide
  // area at 32 bits per pixel needs at least 40. The memory must hold a row for each line of the
  // destination rectangle.
  virtual HRESULT STDMETHODCALLTYPE CopyFromMemory(const D2D1_RECT_U* destination, const void* source, UINT32 pitch) = 0;
};

struct ID2D1Layer : ID2D1Resource {
  virtual D2D1_SIZE_F STDMETHODCALLTYPE GetSize() const = 0;
};

// Named early because the target interface has a method that makes one, while the type itself
// derives from that interface and can only be defined after it.
struct ID2D1BitmapRenderTarget;

// Drawing happens between BeginDraw and EndDraw; failures of the calls between them are kept
// and answered by EndDraw with the tags current at the first failing call.
struct ID2D1RenderTarget : ID2D1Resource {
  // A null source leaves the pixels undefined until they are copied or written in, and the pitch
  // then has no role. With a source, the pixels must match the format given in the properties.
  virtual HRESULT STDMETHODCALLTYPE CreateBitmap(D2D1_SIZE_U size, const void* source, UINT32 pitch,
                                                 const D2D1_BITMAP_PROPERTIES* properties, ID2D1Bitmap** bitmap) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateBitmapBrush(ID2D1Bitmap* bitmap, const D2D1_BITMAP_BRUSH_PROPERTIES* bitmap_properties,
                                                      const D2D1_BRUSH_PROPERTIES* brush_properties,
                                                      ID2D1BitmapBrush** brush) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateSolidColorBrush(const D2D1_COLOR_F* color, const D2D1_BRUSH_PROPERTIES* properties,
                                                          ID2D1SolidColorBrush** brush) = 0;
  // Both the colour stops and the extend mode live in the collection, so one collection can serve
  // several linear and radial brushes that differ in position alone.
  virtual HRESULT STDMETHODCALLTYPE CreateGradientStopCollection(const D2D1_GRADIENT_STOP* stops, UINT32 count,
                                                                 D2D1_GAMMA gamma, D2D1_EXTEND_MODE extend_mode,
                                                                 ID2D1GradientStopCollection** collection) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateLinearGradientBrush(const D2D1_LINEAR_GRADIENT_BRUSH_PROPERTIES* gradient,
                                                              const D2D1_BRUSH_PROPERTIES* properties,
                                                              ID2D1GradientStopCollection* stops,
                                                              ID2D1LinearGradientBrush** brush) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateRadialGradientBrush(const D2D1_RADIAL_GRADIENT_BRUSH_PROPERTIES* gradient,
                                                              const D2D1_BRUSH_PROPERTIES* properties,
                                                              ID2D1GradientStopCollection* stops,
                                                              ID2D1RadialGradientBrush** brush) = 0;
  // The first size is in device-independent units, the second in pixels. Giving both fixes the
  // resolution: 100 units over 200 pixels is 192 dots per inch. With neither, the new target takes
  // the size of this one.
  virtual HRESULT STDMETHODCALLTYPE CreateCompatibleRenderTarget(const D2D1_SIZE_F* desired_size,
                                                                 const D2D1_SIZE_U* desired_pixel_size,
                                                                 const D2D1_PIXEL_FORMAT* format,
                                                                 D2D1_COMPATIBLE_RENDER_TARGET_OPTIONS options,
                                                                 ID2D1BitmapRenderTarget** target) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateLayer(const D2D1_SIZE_F* size, ID2D1Layer** layer) = 0;

  // The stroke lies half on each side of the line. A 1 wide horizontal line at y = 5 covers 4.5 to
  // 5.5 and smears over two pixel rows at 96 dots per inch; y = 5.5 fills one row. Default
  // arguments of a virtual method come from the type it is called through, so an override should
  // repeat the same ones.
  virtual void STDMETHODCALLTYPE DrawLine(D2D1_POINT_2F p0, D2D1_POINT_2F p1, ID2D1Brush* brush, FLOAT width = 1.0f,
                                          ID2D1StrokeStyle* style = nullptr) = 0;
  // The outline straddles the edge: with width 2, a rectangle from 10 to 20 is painted from 9 to
  // 21. To stay inside, shrink the rectangle by half the width first.
  virtual void STDMETHODCALLTYPE DrawRectangle(const D2D1_RECT_F* rect, ID2D1Brush* brush, FLOAT width = 1.0f,
                                               ID2D1StrokeStyle* style = nullptr) = 0;
  virtual void STDMETHODCALLTYPE FillRectangle(const D2D1_RECT_F* rect, ID2D1Brush* brush) = 0;
  virtual void STDMETHODCALLTYPE DrawRoundedRectangle(const D2D1_ROUNDED_RECT* rect, ID2D1Brush* brush,
                                                      FLOAT width = 1.0f, ID2D1StrokeStyle* style = nullptr) = 0;
  virtual void STDMETHODCALLTYPE FillRoundedRectangle(const D2D1_ROUNDED_RECT* rect, ID2D1Brush* brush) = 0;
  virtual void STDMETHODCALLTYPE DrawEllipse(const D2D1_ELLIPSE* ellipse, ID2D1Brush* brush, FLOAT width = 1.0f,
                                             ID2D1StrokeStyle* style = nullptr) = 0;
  virtual void STDMETHODCALLTYPE FillEllipse(const D2D1_ELLIPSE* ellipse, ID2D1Brush* brush) = 0;
  virtual void STDMETHODCALLTYPE DrawGeometry(ID2D1Geometry* geometry, ID2D1Brush* brush, FLOAT width = 1.0f,
                                              ID2D1StrokeStyle* style = nullptr) = 0;
  virtual void STDMETHODCALLTYPE FillGeometry(ID2D1Geometry* geometry, ID2D1Brush* brush,
                                              ID2D1Brush* opacity_brush = nullptr) = 0;
  // Without a destination the bitmap is drawn at the origin in its own size; without a source all
  // of it is used. The source rectangle is in the bitmap's device-independent units, so at other
  // than 96 dots per inch it differs from pixel positions.
  virtual void STDMETHODCALLTYPE DrawBitmap(ID2D1Bitmap* bitmap, const D2D1_RECT_F* destination = nullptr,
                                            FLOAT opacity = 1.0f,
                                            D2D1_BITMAP_INTERPOLATION_MODE mode = D2D1_BITMAP_INTERPOLATION_MODE_LINEAR,
                                            const D2D1_RECT_F* source = nullptr) = 0;
  // The point is where the text's baseline begins, not its top left corner; most of the glyphs lie
  // above it.
  virtual void STDMETHODCALLTYPE DrawGlyphRun(D2D1_POINT_2F baseline_origin, const DWRITE_GLYPH_RUN* run,
                                              ID2D1Brush* brush,
                                              DWRITE_MEASURING_MODE mode = DWRITE_MEASURING_MODE_NATURAL) = 0;

  // Replaces the current matrix instead of multiplying it. To add a movement within a transformed
  // drawing, read the old matrix, combine the two, set the result and put the old one back
  // afterwards.
  virtual void STDMETHODCALLTYPE SetTransform(const D2D1_MATRIX_3X2_F* transform) = 0;
  virtual void STDMETHODCALLTYPE GetTransform(D2D1_MATRIX_3X2_F* transform) const = 0;
  virtual void STDMETHODCALLTYPE SetAntialiasMode(D2D1_ANTIALIAS_MODE mode) = 0;
  virtual D2D1_ANTIALIAS_MODE STDMETHODCALLTYPE GetAntialiasMode() const = 0;
  virtual void STDMETHODCALLTYPE SetTextAntialiasMode(D2D1_TEXT_ANTIALIAS_MODE mode) = 0;
  virtual D2D1_TEXT_ANTIALIAS_MODE STDMETHODCALLTYPE GetTextAntialiasMode() const = 0;
  // Has to come before the calls it marks, since the values current at the moment of a failure are
  // the ones kept.
  virtual void STDMETHODCALLTYPE SetTags(D2D1_TAG tag1, D2D1_TAG tag2) = 0;
  virtual void STDMETHODCALLTYPE GetTags(D2D1_TAG* tag1 = nullptr, D2D1_TAG* tag2 = nullptr) const = 0;

  // Pushes and pops nest like brackets, shared with the axis-aligned clips: the last one pushed
  // goes first, and each needs the pop of its own kind before EndDraw. A wrong kind or a leftover
  // push turns into an error there.
  virtual void STDMETHODCALLTYPE PushLayer(const D2D1_LAYER_PARAMETERS* parameters, ID2D1Layer* layer) = 0;
  virtual void STDMETHODCALLTYPE PopLayer() = 0;
  // Covers the modes, tags and transform but not the stack of clips and layers, which the caller
  // still has to unwind with its own pops.
  virtual void STDMETHODCALLTYPE SaveDrawingState(ID2D1DrawingStateBlock* block) const = 0;
  virtual void STDMETHODCALLTYPE RestoreDrawingState(ID2D1DrawingStateBlock* block) = 0;
  // The rectangle goes through the transform current at the push, and later changes of the
  // transform do not move the clip. Under a rotation the clip is the upright box around the turned
  // rectangle.
  virtual void STDMETHODCALLTYPE PushAxisAlignedClip(const D2D1_RECT_F* clip, D2D1_ANTIALIAS_MODE mode) = 0;
  virtual void STDMETHODCALLTYPE PopAxisAlignedClip() = 0;
  // Null clears to transparent black. A pushed axis-aligned clip limits the area cleared.
  virtual void STDMETHODCALLTYPE Clear(const D2D1_COLOR_F* color = nullptr) = 0;
  virtual void STDMETHODCALLTYPE BeginDraw() = 0;
  // The drawing calls return nothing, so this result must be checked even when each of them seemed
  // to work; it is also where a lost device shows up as D2DERR_RECREATE_TARGET.
  virtual HRESULT STDMETHODCALLTYPE EndDraw(D2D1_TAG* tag1 = nullptr, D2D1_TAG* tag2 = nullptr) = 0;

  virtual D2D1_PIXEL_FORMAT STDMETHODCALLTYPE GetPixelFormat() const = 0;
  // Changes how units map to pixels, not the pixels themselves: a 600 pixel wide target is 600
  // units wide at 96 dots per inch and 400 at 144.
  virtual void STDMETHODCALLTYPE SetDpi(FLOAT dpi_x, FLOAT dpi_y) = 0;
  virtual void STDMETHODCALLTYPE GetDpi(FLOAT* dpi_x, FLOAT* dpi_y) const = 0;
  virtual D2D1_SIZE_F STDMETHODCALLTYPE GetSize() const = 0;
  virtual D2D1_SIZE_U STDMETHODCALLTYPE GetPixelSize() const = 0;
  virtual UINT32 STDMETHODCALLTYPE GetMaximumBitmapSize() const = 0;
  // Whether the target could have been made with these properties: its own pixel format (or
  // none given), and the hardware type only when it draws on hardware. Resolution is ignored.
  virtual BOOL STDMETHODCALLTYPE IsSupported(const D2D1_RENDER_TARGET_PROPERTIES* properties) const = 0;

  HRESULT CreateBitmap(D2D1_SIZE_U size, const void* source, UINT32 pitch, const D2D1_BITMAP_PROPERTIES& properties,
                       ID2D1Bitmap** bitmap) {
    return CreateBitmap(size, source, pitch, &properties, bitmap);
  }
  // Makes a bitmap with undefined contents, as it passes no source and a pitch of 0; fill it
  // before drawing it.
  HRESULT CreateBitmap(D2D1_SIZE_U size, const D2D1_BITMAP_PROPERTIES& properties, ID2D1Bitmap** bitmap) {
    return CreateBitmap(size, nullptr, 0, &properties, bitmap);
  }
  HRESULT CreateBitmapBrush(ID2D1Bitmap* bitmap, const D2D1_BITMAP_BRUSH_PROPERTIES& bitmap_properties,
                            ID2D1BitmapBrush** brush) {
    return CreateBitmapBrush(bitmap, &bitmap_properties, nullptr, brush);
  }
  HRESULT CreateBitmapBrush(ID2D1Bitmap* bitmap, const D2D1_BITMAP_BRUSH_PROPERTIES& bitmap_properties,
                            const D2D1_BRUSH_PROPERTIES& brush_properties, ID2D1BitmapBrush** brush) {
    return CreateBitmapBrush(bitmap, &bitmap_properties, &brush_properties, brush);
  }
  // The null in the call gives the brush full opacity and no transform. The colour may be a
  // temporary: its address is valid during the call, so an implementation has to copy the value,
  // not keep the pointer.
  HRESULT CreateSolidColorBrush(const D2D1_COLOR_F& color, ID2D1SolidColorBrush** brush) {
    return CreateSolidColorBrush(&color, nullptr, brush);
  }
  HRESULT CreateSolidColorBrush(const D2D1_COLOR_F& color, const D2D1_BRUSH_PROPERTIES& properties,
                                ID2D1SolidColorBrush** brush) {
    return CreateSolidColorBrush(&color, &properties, brush);
  }
  HRESULT CreateLinearGradientBrush(const D2D1_LINEAR_GRADIENT_BRUSH_PROPERTIES& gradient,
                                    ID2D1GradientStopCollection* stops, ID2D1LinearGradientBrush** brush) {
    return CreateLinearGradientBrush(&gradient, nullptr, stops, brush);
  }
  HRESULT CreateRadialGradientBrush(const D2D1_RADIAL_GRADIENT_BRUSH_PROPERTIES& gradient,
                                    ID2D1GradientStopCollection* stops, ID2D1RadialGradientBrush** brush) {
    return CreateRadialGradientBrush(&gradient, nullptr, stops, brush);
  }
  // The size is a copy in this function's own parameter, and the address passed on dies when it
  // returns. The pixel size and format are left to follow this target.
  HRESULT CreateCompatibleRenderTarget(D2D1_SIZE_F desired_size, ID2D1BitmapRenderTarget** target) {
    return CreateCompatibleRenderTarget(&desired_size, nullptr, nullptr, D2D1_COMPATIBLE_RENDER_TARGET_OPTIONS_NONE,
                                        target);
  }
  HRESULT CreateCompatibleRenderTarget(ID2D1BitmapRenderTarget** target) {
    return CreateCompatibleRenderTarget(nullptr, nullptr, nullptr, D2D1_COMPATIBLE_RENDER_TARGET_OPTIONS_NONE, target);
  }
  HRESULT CreateLayer(D2D1_SIZE_F size, ID2D1Layer** layer) { return CreateLayer(&size, layer); }
  // With no size given, the layer is left to take whatever size its use in PushLayer needs.
  HRESULT CreateLayer(ID2D1Layer** layer) { return CreateLayer(nullptr, layer); }
  void DrawRectangle(const D2D1_RECT_F& rect, ID2D1Brush* brush, FLOAT width = 1.0f, ID2D1StrokeStyle* style = nullptr) {
    DrawRectangle(&rect, brush, width, style);
  }
  void FillRectangle(const D2D1_RECT_F& rect, ID2D1Brush* brush) { FillRectangle(&rect, brush); }
  void DrawRoundedRectangle(const D2D1_ROUNDED_RECT& rect, ID2D1Brush* brush, FLOAT width = 1.0f,
                            ID2D1StrokeStyle* style = nullptr) {
    DrawRoundedRectangle(&rect, brush, width, style);
  }
  void FillRoundedRectangle(const D2D1_ROUNDED_RECT& rect, ID2D1Brush* brush) { FillRoundedRectangle(&rect, brush); }
  void DrawEllipse(const D2D1_ELLIPSE& ellipse, ID2D1Brush* brush, FLOAT width = 1.0f, ID2D1StrokeStyle* style = nullptr) {
    DrawEllipse(&ellipse, brush, width, style);
  }
  void FillEllipse(const D2D1_ELLIPSE& ellipse, ID2D1Brush* brush) { FillEllipse(&ellipse, brush); }
  // Just the destination is taken by reference; the source stays a pointer, so null can still ask
  // for the whole bitmap.
  void DrawBitmap(ID2D1Bitmap* bitmap, const D2D1_RECT_F& destination, FLOAT opacity = 1.0f,
                  D2D1_BITMAP_INTERPOLATION_MODE mode = D2D1_BITMAP_INTERPOLATION_MODE_LINEAR,
                  const D2D1_RECT_F* source = nullptr) {
    DrawBitmap(bitmap, &destination, opacity, mode, source);
  }
  void SetTransform(const D2D1_MATRIX_3X2_F& transform) { SetTransform(&transform); }
  void PushLayer(const D2D1_LAYER_PARAMETERS& parameters, ID2D1Layer* layer) { PushLayer(&parameters, layer); }
  void PushAxisAlignedClip(const D2D1_RECT_F& clip, D2D1_ANTIALIAS_MODE mode) { PushAxisAlignedClip(&clip, mode); }
  void Clear(const D2D1_COLOR_F& color) { Clear(&color); }
  BOOL IsSupported(const D2D1_RENDER_TARGET_PROPERTIES& properties) const { return IsSupported(&properties); }
};

// A render target drawing into a bitmap of its own, made by CreateCompatibleRenderTarget.
struct ID2D1BitmapRenderTarget : ID2D1RenderTarget {
  // Gives the bitmap the target draws into rather than a snapshot, so later drawing shows in it.
  // End the drawing on this target before painting the bitmap elsewhere; the caller releases the
  // reference it receives.
  virtual HRESULT STDMETHODCALLTYPE GetBitmap(ID2D1Bitmap** bitmap) = 0;
};

// A render target drawing into a window: EndDraw presents what was drawn into the window.
struct ID2D1HwndRenderTarget : ID2D1RenderTarget {
  virtual D2D1_WINDOW_STATE STDMETHODCALLTYPE CheckWindowState() = 0;
  // A new back buffer of the size; what was drawn is gone.
  virtual HRESULT STDMETHODCALLTYPE Resize(const D2D1_SIZE_U* pixel_size) = 0;
  virtual HWND STDMETHODCALLTYPE GetHwnd() const = 0;

  HRESULT Resize(const D2D1_SIZE_U& pixel_size) { return Resize(&pixel_size); }
};

// A render target drawing into the bitmap selected into a GDI device context.
struct ID2D1DCRenderTarget : ID2D1RenderTarget {
  // Has to succeed before BeginDraw, as the target is created without a device context. The
  // rectangle is the part of the context drawn to and sets the target's size; bind again when the
  // context or the area changes.
  virtual HRESULT STDMETHODCALLTYPE BindDC(HDC dc, const RECT* rect) = 0;
};

// The GDI face of a render target made GDI-compatible: between BeginDraw and EndDraw a device
// context holding what was drawn, whose drawing ReleaseDC takes back into the target.
typedef enum D2D1_DC_INITIALIZE_MODE {
  // Copy starts the device context with what the target already shows, for GDI drawing on top of
  // it; clear starts it empty, for callers that paint the area whole.
  D2D1_DC_INITIALIZE_MODE_COPY = 0,
  D2D1_DC_INITIALIZE_MODE_CLEAR = 1,
  D2D1_DC_INITIALIZE_MODE_FORCE_DWORD = 0xffffffff,
} D2D1_DC_INITIALIZE_MODE;

// Derives from IUnknown rather than from a render target, so it is reached with QueryInterface on
// the target and not by a cast.
struct ID2D1GdiInteropRenderTarget : IUnknown {
  // The context belongs to the target and is given back through ReleaseDC of this interface, not
  // deleted by the caller. Until then the target's own drawing calls must wait.
  virtual HRESULT STDMETHODCALLTYPE GetDC(D2D1_DC_INITIALIZE_MODE mode, HDC* dc) = 0;
  // The rectangle names the part GDI changed; null means that the whole area may have changed.
  virtual HRESULT STDMETHODCALLTYPE ReleaseDC(const RECT* update) = 0;
};

struct ID2D1Factory : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE CreateTransformedGeometry(ID2D1Geometry* source, const D2D1_MATRIX_3X2_F* transform,
                                                              ID2D1TransformedGeometry** geometry) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreatePathGeometry(ID2D1PathGeometry** geometry) = 0;
  // A dash array goes with the custom dash style and holds lengths in stroke widths; with the
  // other styles pass null and 0.
  virtual HRESULT STDMETHODCALLTYPE CreateStrokeStyle(const D2D1_STROKE_STYLE_PROPERTIES* properties,
                                                      const FLOAT* dashes, UINT32 dash_count,
                                                      ID2D1StrokeStyle** style) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateDrawingStateBlock(const D2D1_DRAWING_STATE_DESCRIPTION* description,
                                                            IDWriteRenderingParams* text_parameters,
                                                            ID2D1DrawingStateBlock** block) = 0;
  // No size or device context is asked for here: both come with BindDC, so one target can be kept
  // and bound anew for each paint.
  virtual HRESULT STDMETHODCALLTYPE CreateDCRenderTarget(const D2D1_RENDER_TARGET_PROPERTIES* properties,
                                                         ID2D1DCRenderTarget** target) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateHwndRenderTarget(const D2D1_RENDER_TARGET_PROPERTIES* properties,
                                                           const D2D1_HWND_RENDER_TARGET_PROPERTIES* window,
                                                           ID2D1HwndRenderTarget** target) = 0;
  // A target drawing into the layer's own DXGI surface; any other surface is refused.
  virtual HRESULT STDMETHODCALLTYPE CreateDxgiSurfaceRenderTarget(IDXGISurface* surface,
                                                                  const D2D1_RENDER_TARGET_PROPERTIES* properties,
                                                                  ID2D1RenderTarget** target) = 0;

  HRESULT CreateTransformedGeometry(ID2D1Geometry* source, const D2D1_MATRIX_3X2_F& transform,
                                    ID2D1TransformedGeometry** geometry) {
    return CreateTransformedGeometry(source, &transform, geometry);
  }
  HRESULT CreateStrokeStyle(const D2D1_STROKE_STYLE_PROPERTIES& properties, const FLOAT* dashes, UINT32 dash_count,
                            ID2D1StrokeStyle** style) {
    return CreateStrokeStyle(&properties, dashes, dash_count, style);
  }
  // The two nulls ask for a block with the default state and no text rendering parameters, enough
  // for a block that SaveDrawingState will fill.
  HRESULT CreateDrawingStateBlock(ID2D1DrawingStateBlock** block) { return CreateDrawingStateBlock(nullptr, nullptr, block); }
  HRESULT CreateDCRenderTarget(const D2D1_RENDER_TARGET_PROPERTIES& properties, ID2D1DCRenderTarget** target) {
    return CreateDCRenderTarget(&properties, target);
  }
  HRESULT CreateHwndRenderTarget(const D2D1_RENDER_TARGET_PROPERTIES& properties,
                                 const D2D1_HWND_RENDER_TARGET_PROPERTIES& window, ID2D1HwndRenderTarget** target) {
    return CreateHwndRenderTarget(&properties, &window, target);
  }
  HRESULT CreateDxgiSurfaceRenderTarget(IDXGISurface* surface, const D2D1_RENDER_TARGET_PROPERTIES& properties,
                                        ID2D1RenderTarget** target) {
    return CreateDxgiSurfaceRenderTarget(surface, &properties, target);
  }
};

// The extern matters: a const at namespace scope in C++ is otherwise private to each source file
// and would need a value here. The values are defined once elsewhere, and QueryInterface compares
// against them to tell which interface is wanted.
extern const IID IID_ID2D1Resource;
extern const IID IID_ID2D1Factory;
extern const IID IID_ID2D1StrokeStyle;
extern const IID IID_ID2D1GeometrySink;
extern const IID IID_ID2D1Geometry;
extern const IID IID_ID2D1PathGeometry;
extern const IID IID_ID2D1TransformedGeometry;
extern const IID IID_ID2D1DrawingStateBlock;
extern const IID IID_ID2D1Brush;
extern const IID IID_ID2D1SolidColorBrush;
extern const IID IID_ID2D1GradientStopCollection;
extern const IID IID_ID2D1LinearGradientBrush;
extern const IID IID_ID2D1RadialGradientBrush;
extern const IID IID_ID2D1BitmapBrush;
extern const IID IID_ID2D1Image;
extern const IID IID_ID2D1Bitmap;
extern const IID IID_ID2D1Layer;
extern const IID IID_ID2D1RenderTarget;
extern const IID IID_ID2D1BitmapRenderTarget;
extern const IID IID_ID2D1DCRenderTarget;
extern const IID IID_ID2D1HwndRenderTarget;
extern const IID IID_ID2D1GdiInteropRenderTarget;

// "d2d1.dll" exports. Options may be null.
HRESULT WINAPI D2D1CreateFactory(D2D1_FACTORY_TYPE type, REFIID interface_id, const D2D1_FACTORY_OPTIONS* options,
                                 void** factory);
// A rotation by the angle in degrees (clockwise on screen) about the centre.
void WINAPI D2D1MakeRotateMatrix(FLOAT angle, D2D1_POINT_2F center, D2D1_MATRIX_3X2_F* matrix);
// A skew by the two angles in degrees about the centre.
void WINAPI D2D1MakeSkewMatrix(FLOAT angle_x, FLOAT angle_y, D2D1_POINT_2F center, D2D1_MATRIX_3X2_F* matrix);
// Inverts in place; FALSE, leaving the matrix as it was, when it has no inverse.
BOOL WINAPI D2D1InvertMatrix(D2D1_MATRIX_3X2_F* matrix);
