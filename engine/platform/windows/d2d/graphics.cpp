// The Direct2D surface's frame: its target, the drawing state and its save and restore,
// transforms and the conversions between world and screen, antialiasing and text modes, the
// drawing offset and the clearing of a rectangle.
#include "platform/windows/d2d/graphics.h"

#include <cmath>

#include "html/style/style.h"
#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/path.h"
#include "platform/windows/d2d/system_functions.h"

namespace d2d {

namespace {

D2D1_MATRIX_3X2_F to_matrix(const gool::affine_matrix& m) { return {m.m11, m.m12, m.m21, m.m22, m.dx, m.dy}; }
gool::affine_matrix to_affine(const D2D1_MATRIX_3X2_F& m) { return {m._11, m._12, m._21, m._22, m._31, m._32}; }

// a applied first, then b.
D2D1_MATRIX_3X2_F multiply_matrices(const D2D1_MATRIX_3X2_F& a, const D2D1_MATRIX_3X2_F& b) {
  // Points are row vectors and the unwritten third column is (0, 0, 1), so a's translation passes
  // through b: a move by 10 followed by a scale of 2 gives _31 = 20.
  return {a._11 * b._11 + a._12 * b._21, a._11 * b._12 + a._12 * b._22,
          a._21 * b._11 + a._22 * b._21, a._21 * b._12 + a._22 * b._22,
          a._31 * b._11 + a._32 * b._21 + b._31, a._31 * b._12 + a._32 * b._22 + b._32};
}

gool::pointf map_point(const D2D1_MATRIX_3X2_F& m, gool::pointf p) {
  return {p.x * m._11 + p.y * m._21 + m._31, p.x * m._12 + p.y * m._22 + m._32};
}

}  // namespace

// Saving and restoring both go through this copy, so a field added to state must be added here too
// or its value is lost.
void graphics::state::copy_from(const state& o) {
  record.copy_from(o.record);
  block = o.block;
  stroke_style = o.stroke_style;
  stroke_brush = o.stroke_brush;
  stroke_width = o.stroke_width;
  fill_brush = o.fill_brush;
  dash_style = o.dash_style;
  dash_pattern = o.dash_pattern;
  dash_offset = o.dash_offset;
  line_cap = o.line_cap;
  line_join = o.line_join;
  miter_limit = o.miter_limit;
}

graphics::graphics(bool transparent_target) : transparent_(transparent_target) {}

graphics::~graphics() = default;

void graphics::before_final_release() {
  state_.block.release();
  state_.stroke_style.release();
  state_.stroke_brush.release();
  state_.fill_brush.release();
  saved_.clear();
  plain_stroke_style_.release();
  halo_stroke_style_.release();
  color_brush_.release();
  clear_brush_caches();
  release_hook();
  gool::graphics::before_final_release();
}

// adopt takes over a reference, so one is added first and the caller keeps its own. The device
// context interface was queried from the old target and must go with it.
void graphics::set_target(ID2D1RenderTarget* target) {
  if (target) target->AddRef();
  target_ = com::asset<ID2D1RenderTarget>::adopt(target);
  device_context4_.release();
  color_brush_.release();  // made on the target it was made for
}

ID2D1DeviceContext4* graphics::device_context4() {
  // A failed query leaves the slot null, and the next call tries again.
  if (!device_context4_ && target_) target_.query(IID_ID2D1DeviceContext4, device_context4_);
  return device_context4_.ptr();
}

// The running application may belong to another back end, so its type is checked before the cast;
// otherwise the answer is null.
ID2D1Factory* graphics::factory() const {
  mswin::application* app = mswin::application::instance();
  return app && app->is_of_type(application::type_id()) ? static_cast<application*>(app)->factory() : nullptr;
}

gool::application* graphics::get_application() {
  mswin::application* app = mswin::application::instance();
  return app && app->is_of_type(application::type_id()) ? app : nullptr;
}

tool::handle<gool::path> graphics::create_path() { return new path; }

// The result is the depth before the save: 0 for the first call, 1 for one nested in it.
int graphics::save_state() {
  int depth = int(saved_.size());
  // An outer saved state may share this block, and saving into it again would overwrite what that
  // state has to restore. Each save gets a new block; if none can be made, the slot stays null and
  // restore_state leaves the target's own state alone.
  state_.block.release();
  if (ID2D1Factory* f = factory(); f && target_ &&
      SUCCEEDED(f->CreateDrawingStateBlock(nullptr, nullptr, state_.block.target())))
    target_->SaveDrawingState(state_.block.ptr());
  auto copy = std::make_unique<state>();
  copy->copy_from(state_);
  saved_.push_back(std::move(copy));
  // The new state counts only the layers opened in it: unwinding it leaves the outer ones.
  state_.record.layer_count = 0;
  return depth;
}

// Without a matching save this does nothing. The copied record brings back the outer layer count,
// and the block brings back the target's transform, antialiasing modes and tags. Members outside
// state, such as interpolation_ and scale_, keep their present values.
void graphics::restore_state() {
  if (saved_.empty()) return;
  std::unique_ptr<state> last = std::move(saved_.back());
  saved_.pop_back();
  state_.copy_from(*last);
  if (state_.block && target_) target_->RestoreDrawingState(state_.block.ptr());
}

void graphics::set_tags(uint32_t tag) {
  // Direct2D keeps two 64-bit tags; the first carries the value and the second is set to zero.
  if (target_) target_->SetTags(tag, 0);
}

uint32_t graphics::get_tags() const {
  D2D1_TAG first = 0;
  if (target_) target_->GetTags(&first, nullptr);
  return uint32_t(first);
}

// The factor is multiplied onto the target's current transform about the origin and does not
// replace it.
void graphics::set_scale(float s) {
  scale_ = s;
  scale({s, s}, {0, 0});
}

void graphics::set_text_cleartype() {
  if (target_) target_->SetTextAntialiasMode(D2D1_TEXT_ANTIALIAS_MODE_CLEARTYPE);
  text_mode_ = 1;
}

void graphics::set_text_grayscale() {
  if (target_) target_->SetTextAntialiasMode(D2D1_TEXT_ANTIALIAS_MODE_GRAYSCALE);
  text_mode_ = 255;
}

bool graphics::is_text_cleartype() const { return text_mode_ == 255 ? !transparent_ : text_mode_ != 0; }

// The previous mode is returned so that a caller can put it back; without a target the answer is
// false.
bool graphics::set_antialiasing(bool on) {
  if (!target_) return false;
  bool was = target_->GetAntialiasMode() == D2D1_ANTIALIAS_MODE_PER_PRIMITIVE;
  target_->SetAntialiasMode(on ? D2D1_ANTIALIAS_MODE_PER_PRIMITIVE : D2D1_ANTIALIAS_MODE_ALIASED);
  return was;
}

int graphics::get_image_interpolation() const {
  return interpolation_ == D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR ? 1 : 0;
}

void graphics::set_image_interpolation(int mode) {
  interpolation_ = mode == 1 ? D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR : D2D1_BITMAP_INTERPOLATION_MODE_LINEAR;
}

// The box is kept in drawing coordinates, so it moves against the offset: 0..100 with an offset of
// 10 becomes -10..90, which still covers 0..100 on the target. SetTransform then replaces whatever
// transform was there.
void graphics::set_offset(gool::point offset) {
  offset_ = offset;
  clip_box.left -= offset.x;
  clip_box.right -= offset.x;
  clip_box.top -= offset.y;
  clip_box.bottom -= offset.y;
  if (!target_) return;
  D2D1_MATRIX_3X2_F m{1, 0, 0, 1, float(offset.x), float(offset.y)};
  target_->SetTransform(&m);
}

bool graphics::is_transform_unaligned() const {
  if (!target_) return false;
  D2D1_MATRIX_3X2_F m{};
  target_->GetTransform(&m);
  float det = m._11 * m._22 - m._12 * m._21;
  // Written as a negated equality so that a NaN determinant counts as unaligned too. The
  // translation may be at most 0.01 past a whole pixel: 10.005 passes, 10.5 does not.
  return !(det == 1.0f) || std::fabs(std::fmod(m._31, 1.0f)) > 0.01f || std::fabs(std::fmod(m._32, 1.0f)) > 0.01f;
}

gool::affine_matrix graphics::get_transform() const {
  D2D1_MATRIX_3X2_F m{1, 0, 0, 1, 0, 0};
  if (target_) target_->GetTransform(&m);
  return to_affine(m);
}

void graphics::set_transform(const gool::affine_matrix& a) {
  if (!target_) return;
  D2D1_MATRIX_3X2_F m = to_matrix(a);
  target_->SetTransform(&m);
}

// The new matrix applies before the current one, so it works in the coordinates the caller is
// drawing in: a translate by 10 under a scale of 2 moves the drawing 20 pixels.
void graphics::multiply_transform(const gool::affine_matrix& a) {
  if (!target_) return;
  D2D1_MATRIX_3X2_F current{};
  target_->GetTransform(&current);
  D2D1_MATRIX_3X2_F m = multiply_matrices(to_matrix(a), current);
  target_->SetTransform(&m);
}

void graphics::translate(gool::pointf by) { multiply_transform({1, 0, 0, 1, by.x, by.y}); }

void graphics::scale(gool::sizef by, gool::pointf c) {
  // The translation keeps the centre in place: scaling by 2 about x = 10 gives dx = 10 - 20 = -10,
  // and 10 * 2 - 10 is 10 again.
  multiply_transform({by.width, 0, 0, by.height, c.x - by.width * c.x, c.y - by.height * c.y});
}

void graphics::rotate(float radians, gool::pointf origin) {
  auto& make = system_functions::d2d1_make_rotate_matrix();
  if (!make.bind()) return;
  D2D1_MATRIX_3X2_F r{};
  // Direct2D takes degrees, so a quarter turn of 1.5708 radians is passed as 90. If the function
  // cannot be bound, the transform stays unchanged.
  make(radians * 360.0f / 6.2831855f, D2D1_POINT_2F{origin.x, origin.y}, &r);
  multiply_transform(to_affine(r));
}

void graphics::skew(gool::sizef by, gool::pointf origin) {
  auto& make = system_functions::d2d1_make_skew_matrix();
  if (!make.bind()) return;
  D2D1_MATRIX_3X2_F k{};
  // The values are handed over without the conversion rotate does; Direct2D reads them as angles
  // in degrees.
  make(by.width, by.height, D2D1_POINT_2F{origin.x, origin.y}, &k);
  multiply_transform(to_affine(k));
}

void graphics::world_to_screen_points(tool::tslice<gool::pointf> points) const {
  D2D1_MATRIX_3X2_F m{1, 0, 0, 1, 0, 0};
  if (target_) target_->GetTransform(&m);
  for (gool::pointf& p : points) p = map_point(m, p);
}

void graphics::screen_to_world_points(tool::tslice<gool::pointf> points) const {
  D2D1_MATRIX_3X2_F m{1, 0, 0, 1, 0, 0};
  if (target_) target_->GetTransform(&m);
  auto& invert = system_functions::d2d1_invert_matrix();
  // The matrix is inverted in place. One with no inverse, such as a scale of 0, leaves the points
  // as they came in.
  if (!invert.bind() || !invert(&m)) return;
  for (gool::pointf& p : points) p = map_point(m, p);
}

void graphics::clear_rect(const gool::rect& r) {
  if (!target_) return;
  gool::pointf corners[2] = {{float(r.left), float(r.top)}, {float(r.right), float(r.bottom)}};
  // The rectangle is in screen pixels, but the target applies its transform to a clip, so the
  // corners are first mapped back to world coordinates.
  screen_to_world_points({corners, 2});
  D2D1_RECT_F clip{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  // Clear ignores the transform but respects the clip, which is what limits it to the rectangle.
  // It overwrites with transparent black where a fill would blend, and the aliased edge leaves no
  // half-cleared pixels. The pop must match this push.
  target_->PushAxisAlignedClip(&clip, D2D1_ANTIALIAS_MODE_ALIASED);
  D2D1_COLOR_F none{0, 0, 0, 0};
  target_->Clear(&none);
  target_->PopAxisAlignedClip();
}

}  // namespace d2d
