// The window's side of drag and drop: its drop target faces (registered at attachment,
// window_attachment.cpp), and it runs its own drags out through DoDragDrop with cursors
// composed from the dragged picture (faded), the arrow and a sign for copying or for no drop.
#include "gool/application.h"
#include "gool/cursor.h"
#include "gool/graphics.h"
#include "platform/windows/drag_data_object.h"
#include "platform/windows/resource_bytes.h"
#include "platform/windows/window.h"
#include "platform/windows/window_drop_target.h"

namespace mswin {

namespace {

// On the scale where 255 is opaque, so the dragged picture shows at about 38 percent.
constexpr uint8_t drag_picture_opacity = 96;

struct arrow_picture {
  tool::handle<gool::bitmap> bitmap;
  gool::point hot_spot;
};

// Fetched on the first call and kept for the life of the process. A failed fetch is kept too, and
// make_drag_cursors then refuses each time.
const arrow_picture& system_arrow() {
  static const arrow_picture arrow = [] {
    arrow_picture a;
    a.bitmap = gool::cursor::arrow_bitmap(a.hot_spot);
    return a;
  }();
  return arrow;
}

// Null when the resource has no bytes; the cursor is then composed without a sign.
tool::handle<gool::image> sign_picture(html::view* v, const char* url) {
  tool::array<uint8_t> bytes = load_resource_bytes(tool::chars(url), v);
  return bytes.is_empty() ? nullptr : gool::image::create_from_bytes(bytes.to_slice(), tool::chars(url), nullptr);
}

void draw_whole(gool::graphics* gx, gool::image* img, gool::point at, uint8_t opacity) {
  gool::size sz = img->get_size();
  gool::rectf dst{float(at.x), float(at.y), float(at.x + sz.width), float(at.y + sz.height)};
  img->draw(gx, dst, gool::rect{0, 0, sz.width, sz.height}, opacity);
}

}  // namespace

// Made on first use and the same object from then on, so the target registered for the window is
// also the one that do_drag_drop gives its source element and cursors to.
mswin::drop_target& window::ensure_drop_faces() {
  if (!drop_faces) drop_faces = new mswin::drop_target(this);
  return *drop_faces;
}

bool window::make_drag_cursors(gool::bitmap& picture, gool::point& hot_spot, tool::handle<gool::bitmap>& move,
                               tool::handle<gool::bitmap>& copy, tool::handle<gool::bitmap>& no_drop) {
  const arrow_picture& arrow = system_arrow();
  gool::application* app = gool::application::current();
  if (!arrow.bitmap || !app) return false;
  // The picture's hot spot and the arrow's both at the origin; the cursors cover both.
  gool::rect image_box{-hot_spot.x, -hot_spot.y, picture.width() - hot_spot.x, picture.height() - hot_spot.y};
  gool::rect arrow_box{-arrow.hot_spot.x, -arrow.hot_spot.y, arrow.bitmap->width() - arrow.hot_spot.x,
                       arrow.bitmap->height() - arrow.hot_spot.y};
  // Example: a 20x20 picture with its hot spot at (10,10) spans (-10,-10) to (10,10), and a 32x32
  // arrow with hot spot (0,0) spans (0,0) to (32,32). Together they need 42x42, and subtracting
  // all.left and all.top turns these coordinates into bitmap ones.
  gool::rect all = image_box;
  all.unite(arrow_box);
  // In the order of outputs below; the move cursor has no sign.
  tool::handle<gool::image> signs[3] = {nullptr, sign_picture(this, "trovex:icon-copy-sign.png"),
                                        sign_picture(this, "trovex:icon-none-sign.png")};
  tool::handle<gool::bitmap>* outputs[3] = {&move, &copy, &no_drop};
  for (int variant = 0; variant < 3; ++variant) {
    tool::handle<gool::bitmap> b = app->create_bitmap({all.width(), all.height()});
    tool::handle<gool::graphics> gx = b ? app->create_bits_graphics(b.ptr(), 0) : nullptr;
    if (!gx) return false;
    draw_whole(gx.ptr(), &picture, {image_box.left - all.left, image_box.top - all.top}, drag_picture_opacity);
    draw_whole(gx.ptr(), arrow.bitmap.ptr(), {arrow_box.left - all.left, arrow_box.top - all.top}, 255);
    if (gool::image* sign = signs[variant].ptr()) {
      gool::size sz = sign->get_size();
      // The sign is centred on the arrow, not on the picture. In the example above the centre is
      // 16 + 10 = 26, so a 16 pixel wide sign starts at 18.
      gool::point centre{(arrow_box.left + arrow_box.right) / 2 - all.left, (arrow_box.top + arrow_box.bottom) / 2 - all.top};
      draw_whole(gx.ptr(), sign, {centre.x - sz.width / 2, centre.y - sz.height / 2}, 255);
    }
    // Ends the drawing before the bitmap is handed out.
    gx = nullptr;
    *outputs[variant] = b;
  }
  // The common origin lies here inside the composed bitmap, (10,10) in the example. On a false
  // return the caller's hot spot is untouched.
  hot_spot = {-all.left, -all.top};
  return true;
}

// Blocks until the drag ends, since DoDragDrop runs its own message loop. On entry effect holds
// the allowed effects, on return the one performed.
bool window::do_drag_drop(html::clipboard::data* data, int32_t& effect, html::element* source, gool::bitmap* picture,
                          gool::point hot_spot) {
  if (!data || !hwnd) return false;
  mswin::drop_target& faces = ensure_drop_faces();
  auto* object = new html::drag_data_object(data);
  faces.source_element = source;
  tool::handle<gool::bitmap> move, copy, no_drop;
  // Without a picture, or when composing fails, the cursors stay null and GiveFeedback falls back
  // to the system's.
  if (picture && make_drag_cursors(*picture, hot_spot, move, copy, no_drop)) {
    faces.move_cursor = move->to_hicon(hot_spot);
    faces.copy_cursor = copy->to_hicon(hot_spot);
    faces.no_drop_cursor = no_drop->to_hicon(hot_spot);
  }
  // The former value is put back afterwards, so a drag started inside another does not clear the
  // flag for the outer one.
  uint8_t outgoing = outgoing_drag;
  outgoing_drag = 1;
  DWORD performed = DROPEFFECT_NONE;
  HRESULT result = DoDragDrop(object, faces.source_face(), DWORD(effect), &performed);
  outgoing_drag = outgoing;
  // GiveFeedback uses these handles until DoDragDrop returns, so they can be destroyed only now.
  // Nulling them keeps the next drag from using dead handles.
  for (HICON* cursor : {&faces.move_cursor, &faces.copy_cursor, &faces.no_drop_cursor}) {
    if (*cursor) DestroyIcon(*cursor);
    *cursor = nullptr;
  }
  faces.source_element = nullptr;
  object->Release();
  // A cancelled drag still returns true, with effect 0. After an error effect keeps the allowed
  // set and the result is false.
  if (result == DRAGDROP_S_DROP) effect = int32_t(performed);
  if (result == DRAGDROP_S_CANCEL) effect = 0;
  return result == DRAGDROP_S_DROP || result == DRAGDROP_S_CANCEL;
}

}  // namespace mswin
