// Images on the Direct2D surface: each bitmap gets a device copy per surface, kept in the
// bitmap's ring of links and refilled only when its change count moved; images are drawn
// stretched, in parts and tiled through bitmap brushes.
#include <atomic>

#include "gool/bitmap.h"
#include "gool/image.h"
#include "platform/windows/d2d/graphics.h"
#include "platform/windows/d2d/path.h"
#include "tool/global_lock.h"
#include "tool/lock.h"

namespace d2d {

// A bitmap's copy on one surface.
class device_bitmap_link : public gool::bitmap::link {
public:
  // The serial from surface_serial; 0 matches no surface, since serials start at 1.
  uint64_t surface = 0;
  com::asset<ID2D1Bitmap> bitmap;
};

namespace {

// Shared by all surfaces and atomic, so surfaces on different threads never draw the same number.
std::atomic<uint64_t> surface_serials{0};

constexpr int device_link_slots = 4;

// A colour word lies in little-endian memory as blue, green, red, alpha, which is this format, so
// pixels upload without conversion. At 96 dpi one bitmap pixel measures one Direct2D unit.
D2D1_BITMAP_PROPERTIES premultiplied_bgra() {
  return {{DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED}, 96.0f, 96.0f};
}

// A bitmap is passed through, while another image is rendered at its own size. Callers must hold
// the handle while they use the device copy, because the copy belongs to a link of this bitmap.
tool::handle<gool::bitmap> bitmap_of(gool::image* img) {
  if (!img) return nullptr;
  if (img->is_bitmap()) return static_cast<gool::bitmap*>(img);
  return img->render_to_bitmap(nullptr, img->get_size());
}

device_bitmap_link* find_link(gool::bitmap* b, uint64_t surface) {
  for (tool::handle<gool::bitmap::link>& l : b->device_links) {
    auto* link = static_cast<device_bitmap_link*>(l.ptr());
    if (link && link->surface == surface) return link;
  }
  return nullptr;
}

}  // namespace

// Numbered on first use, with 0 meaning not yet numbered.
uint64_t graphics::surface_serial() {
  if (serial_ == 0) serial_ = ++surface_serials;
  return serial_;
}

// Finds, refills or makes the copy for this surface. The pointer is borrowed from the link: it
// ends with the bitmap, or when newer surfaces push the link out of the ring. Null for an empty
// bitmap or one larger than the target allows in either direction.
ID2D1Bitmap* graphics::device_bitmap_of(gool::bitmap* b) {
  if (!target_ || !b || b->width() <= 0 || b->height() <= 0) return nullptr;
  if (uint32_t(b->width()) > target_->GetMaximumBitmapSize() || uint32_t(b->height()) > target_->GetMaximumBitmapSize())
    return nullptr;
  uint64_t surface = surface_serial();
  device_bitmap_link* link = find_link(b, surface);
  // Pixel writers on other threads and this upload take the same lock.
  tool::auto_lock guard(tool::global_lock());
  tool::slice<gool::argb> px = b->pixels();
  // Direct2D reads pitch times height bytes from the pointer, so a shorter buffer must be turned
  // away: a 10 by 10 bitmap needs 100 words.
  if (px.length < size_t(b->width()) * size_t(b->height())) return nullptr;
  // Read under the same lock as the pixels, so the count stored in the link belongs to the pixels
  // that were uploaded.
  uint32_t generation = b->get_generation();
  UINT32 pitch = UINT32(b->width()) * 4;
  if (link && link->bitmap) {
    if (link->generation != generation) {
      D2D1_RECT_U all{0, 0, UINT32(b->width()), UINT32(b->height())};
      link->bitmap->CopyFromMemory(&all, px.start, pitch);
      link->generation = generation;
    }
    return link->bitmap.ptr();
  }
  com::asset<ID2D1Bitmap> device;
  D2D1_BITMAP_PROPERTIES props = premultiplied_bgra();
  if (FAILED(target_->CreateBitmap({UINT32(b->width()), UINT32(b->height())}, px.start, pitch, &props, device.target())))
    return nullptr;
  // The link is taken only after the device bitmap exists, so a failed creation does not push
  // another surface's link out of the ring.
  device_bitmap_link* made = link_of(b);
  made->bitmap = std::move(device);
  made->generation = generation;
  return made->bitmap.ptr();
}

device_bitmap_link* graphics::link_of(gool::bitmap* b) {
  uint64_t surface = surface_serial();
  if (device_bitmap_link* link = find_link(b, surface)) return link;
  tool::handle<device_bitmap_link> made(new device_bitmap_link);
  made->surface = surface;
  // The ring holds four links: a fifth surface overwrites slot 0, and the surface that owned it
  // must upload again at its next draw. The count stops at four while the position keeps turning.
  int slot = b->device_link_position;
  b->device_links[slot] = made.ptr();
  b->device_link_position = (slot + 1) % device_link_slots;
  if (b->device_link_count < device_link_slots) ++b->device_link_count;
  return made.ptr();
}

// Takes in a bitmap that is already on the device. Stamping it with the present change count makes
// device_bitmap_of use it as it is until the pixels change.
void graphics::keep_device_bitmap(gool::bitmap* b, com::asset<ID2D1Bitmap> device) {
  device_bitmap_link* link = link_of(b);
  link->bitmap = std::move(device);
  link->generation = b->get_generation();
}

// Only looks: it neither uploads nor makes a link, and gives null once the pixels have changed
// since the copy.
ID2D1Bitmap* graphics::current_device_bitmap(gool::bitmap* b) {
  device_bitmap_link* link = find_link(b, surface_serial());
  return link && link->generation == b->get_generation() ? link->bitmap.ptr() : nullptr;
}

com::asset<ID2D1Brush> graphics::get_image_brush(gool::image* img, D2D1_EXTEND_MODE extend) {
  // The local handle keeps a rendered bitmap alive until the brush exists; from then on the brush
  // holds its own reference to the device bitmap.
  tool::handle<gool::bitmap> b = bitmap_of(img);
  ID2D1Bitmap* device = device_bitmap_of(b.ptr());
  if (!device) return nullptr;
  D2D1_BITMAP_BRUSH_PROPERTIES props{extend, extend, D2D1_BITMAP_INTERPOLATION_MODE(interpolation_)};
  com::asset<ID2D1BitmapBrush> brush;
  if (FAILED(target_->CreateBitmapBrush(device, &props, nullptr, brush.target()))) return nullptr;
  return com::asset<ID2D1Brush>::adopt(brush.detach());
}

void graphics::draw_image_part_f(gool::image* img, const gool::rectf& destination, const gool::rectf& source,
                                 uint8_t opacity) {
  tool::handle<gool::bitmap> b = bitmap_of(img);
  ID2D1Bitmap* device = device_bitmap_of(b.ptr());
  if (!device || opacity == 0) return;
  D2D1_RECT_F dst{destination.left, destination.top, destination.right, destination.bottom};
  D2D1_RECT_F src{source.left, source.top, source.right, source.bottom};
  // Opened after the early return, so an invisible image costs no offscreen target. It must live
  // past DrawBitmap, as its destructor composes the result.
  composite_scope composed(*this);
  // Both fades multiply: opacity 128 at a global alpha of 0.5 draws at about 0.25. The scope is
  // therefore not asked to fade again.
  target_->DrawBitmap(device, &dst, float(opacity) / 255.0f * state_.record.global_alpha,
                      D2D1_BITMAP_INTERPOLATION_MODE(interpolation_), &src);
}

void graphics::draw_image_opacity(gool::image* img, const gool::rectf& destination, const gool::rect& source,
                                  uint8_t opacity) {
  draw_image_part_f(img, destination,
                    {float(source.left), float(source.top), float(source.right), float(source.bottom)}, opacity);
}

void graphics::tile_image(gool::image* img, const gool::rect& destination, gool::point offset) {
  com::asset<ID2D1Brush> brush = get_image_brush(img, D2D1_EXTEND_MODE_WRAP);
  if (!brush) return;
  // A bitmap brush is anchored at the origin of the coordinates, not at the corner of the
  // destination. An offset of 10 puts tile edges at 10, 10 plus the tile width, and so on.
  D2D1_MATRIX_3X2_F shift{1, 0, 0, 1, float(offset.x), float(offset.y)};
  brush->SetTransform(&shift);
  D2D1_RECT_F area{float(destination.left), float(destination.top), float(destination.right),
                   float(destination.bottom)};
  target_->FillRectangle(&area, brush.ptr());
}

gool::image_drawer graphics::make_image_drawer(gool::image* img, const gool::rect& part) {
  // The drawer shares ownership of the image but holds this surface by plain pointer, so it must
  // not outlive the surface.
  tool::handle<gool::image> held(img);
  return [this, held, part](const gool::rect& destination) {
    draw_image_part(held.ptr(), {float(destination.left), float(destination.top), float(destination.right),
                                 float(destination.bottom)},
                    part);
  };
}

void graphics::fill_path_image(gool::path* p, gool::image* img) {
  com::asset<ID2D1Brush> brush = get_image_brush(img, D2D1_EXTEND_MODE_WRAP);
  ID2D1PathGeometry* g = p ? static_cast<path*>(p)->geometry() : nullptr;
  if (brush && g) target_->FillGeometry(g, brush.ptr());
}

void graphics::set_fill_image(gool::image* img) {
  com::asset<ID2D1Brush> brush = get_image_brush(img, D2D1_EXTEND_MODE_WRAP);
  // With scale_ at 2 the brush shrinks to half, so each bitmap pixel covers half a unit. A null
  // image or a failed brush ends up removing the fill.
  if (brush && scale_ != 1.0f) {
    D2D1_MATRIX_3X2_F m{1 / scale_, 0, 0, 1 / scale_, 0, 0};
    brush->SetTransform(&m);
  }
  state_.fill_brush = std::move(brush);
}

}  // namespace d2d
