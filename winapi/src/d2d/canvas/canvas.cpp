// The canvas's session, state and failures.
#include "d2d/canvas/canvas.h"

#include <mutex>

#include "d2d/factory.h"
#include "d2d/objects/brush.h"

namespace winapi::d2d {
namespace {

// Guards the failure and its count as a pair; both are shared by every canvas in the process.
std::mutex injected_lock;
HRESULT injected_end_draw_failure = S_OK;
unsigned injected_end_draw_count = 0;

// The failure the next EndDraw answers (S_OK: none), counted off.
HRESULT take_injected_failure() {
  std::lock_guard<std::mutex> guard(injected_lock);
  if (!injected_end_draw_count) return S_OK;
  --injected_end_draw_count;
  return injected_end_draw_failure;
}

}  // namespace

// Replaces what was pending rather than adding to it, and a success code cancels it. With a count
// of 2, the next two end_draw calls that close a session take the failure, on whichever canvas
// they come.
void fail_end_draws(HRESULT error, unsigned count) {
  std::lock_guard<std::mutex> guard(injected_lock);
  injected_end_draw_failure = error;
  injected_end_draw_count = SUCCEEDED(error) ? 0 : count;
}

canvas::canvas(ID2D1Factory* factory, ID2D1Device* device, D2D1_PIXEL_FORMAT format, float dpi_x, float dpi_y)
    : dpi_x(dpi_x), dpi_y(dpi_y), factory_(factory), device_(device), format_(format) {}

canvas::~canvas() {
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
}

void canvas::bind(cairo_surface_t* surface) {
  // The new surface is referenced before the old one is released, so binding the same surface
  // again cannot free it in between.
  if (surface) cairo_surface_reference(surface);
  if (surface_) cairo_surface_destroy(surface_);
  surface_ = surface;
}

D2D1_SIZE_U canvas::pixel_size() const {
  if (!surface_) return {0, 0};
  return {UINT32(cairo_image_surface_get_width(surface_)), UINT32(cairo_image_surface_get_height(surface_))};
}

// The left factor applies first. At 192 dpi and an identity transform the scale is 2, so the user
// point (10, 5) lands on device point (20, 10).
affine canvas::to_device() const { return affine::from(transform) * affine::scaling(dpi_x / 96.0, dpi_y / 96.0); }

void canvas::begin_draw() {
  if (drawing_) return fail(D2DERR_WRONG_STATE);
  // Set before the surface is checked, so a session without pixels still counts as open and
  // end_draw can report the failure and close it.
  drawing_ = true;
  if (!surface_) return fail(D2DERR_WRONG_STATE);
  cr_ = cairo_create(surface_);
  check_status();
}

HRESULT canvas::end_draw(D2D1_TAG* tag1_out, D2D1_TAG* tag2_out) {
  if (!drawing_) {
    if (tag1_out) *tag1_out = tag1;
    if (tag2_out) *tag2_out = tag2;
    return D2DERR_WRONG_STATE;
  }
  // Entries left over are popped while the context still lives, since popping composites their
  // groups. An earlier failure stays the one reported, because fail keeps the first.
  if (!stack_.empty()) fail(D2DERR_PUSH_POP_UNBALANCED);
  while (!stack_.empty()) pop_entry();
  if (cr_) {
    cairo_destroy(cr_);
    cr_ = nullptr;
  }
  if (surface_) cairo_surface_flush(surface_);
  HRESULT injected = take_injected_failure();
  if (FAILED(injected)) fail(injected);
  drawing_ = false;
  if (tag1_out) *tag1_out = FAILED(error_) ? error_tag1_ : 0;
  if (tag2_out) *tag2_out = FAILED(error_) ? error_tag2_ : 0;
  HRESULT result = error_;
  error_ = S_OK;
  return result;
}

void canvas::fail(HRESULT error) {
  if (FAILED(error_)) return;
  error_ = error;
  error_tag1_ = tag1;
  error_tag2_ = tag2;
}

bool canvas::ready() {
  if (!drawing_) {
    fail(D2DERR_WRONG_STATE);
    return false;
  }
  return cr_ && SUCCEEDED(error_);
}

void canvas::check_status() {
  if (!cr_) return;
  cairo_status_t status = cairo_status(cr_);
  if (status == CAIRO_STATUS_SUCCESS) return;
  fail(status == CAIRO_STATUS_NO_MEMORY ? E_OUTOFMEMORY : D2DERR_INTERNAL_ERROR);
}

brush_source* canvas::usable_brush(ID2D1Brush* brush) {
  // Runs of draws mostly share a brush: the cross-cast is looked up once for them.
  if (brush && brush == last_brush_.get()) return last_brush_source_;
  auto* b = as<brush_source>(brush);
  if (!b) {
    fail(E_INVALIDARG);
    return nullptr;
  }
  if (b->device() != device()) {
    fail(D2DERR_WRONG_RESOURCE_DOMAIN);
    return nullptr;
  }
  last_brush_ = com::ref<ID2D1Brush>(brush);
  last_brush_source_ = b;
  return b;
}

cairo_antialias_t canvas::cairo_antialias() const {
  return antialias == D2D1_ANTIALIAS_MODE_ALIASED ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_DEFAULT;
}

void canvas::paint_path(brush_source* brush, bool stroke) {
  double opacity = brush->leftover_opacity();
  if (opacity >= 1) {
    stroke ? cairo_stroke(cr_) : cairo_fill(cr_);
  } else if (!stroke) {
    // Cairo's fill takes no opacity, so the path becomes a clip and the source is painted through
    // it; the save and restore keep that clip from outlasting the shape. A stroke cannot become a
    // clip this way, hence the group below.
    cairo_save(cr_);
    cairo_clip(cr_);
    cairo_paint_with_alpha(cr_, opacity);
    cairo_restore(cr_);
  } else {
    cairo_push_group(cr_);
    cairo_stroke(cr_);
    cairo_pop_group_to_source(cr_);
    cairo_paint_with_alpha(cr_, opacity);
  }
}

}  // namespace winapi::d2d
