// SVG images: the document laid out at the size asked for and painted into a transparent
// bitmap, inheriting the showing element's colours, font, fill and stroke; the bitmaps are kept
// per size and style, the oldest going first.
#include "html/paint/svg_image.h"

#include <cmath>

#include "gool/application.h"
#include "gool/graphics.h"
#include "gool/image_reader.h"
#include "html/paint/svg_image_fragment.h"
#include "html/style/style.h"
#include "html/view/view.h"
#include "tool/format/saturate.h"

namespace html {

svg_image::~svg_image() {
  if (document) document->dispose_node(nullptr);
}

gool::size svg_image::intrinsic_from_replaced(view* v, int32_t width, int32_t height) {
  gool::point dpi = v ? v->get_resolution() : gool::point{96, 96};
  auto dips = [](int32_t n, int d) {
    if (n <= 0) return 0;
    return int32_t(tool::saturate_to(std::round(double(n) * 96.0 / double(d > 0 ? d : 96)), 0, INT32_MAX - 1));
  };
  return {dips(width, dpi.x), dips(height, dpi.y)};
}

gool::size svg_image::get_intrinsic_size() const {
  if (!document) return {10, 10};
  view* v = document->get_document_view();
  return intrinsic_from_replaced(v, document->get_replaced_width(v), document->get_replaced_height(v));
}

void svg_image::drop_caches() {
  for (rendered& r : ring_) r = {};
}

void svg_image::remember(const tool::handle<gool::bitmap>& b, const context_key& key) {
  size_t at = next_;
  ring_[at] = {b, key};
  next_ = (next_ + 1) % ring_size;
  // Past the byte bound the oldest go, never the one just made.
  auto bytes = [](const rendered& r) { return r.bitmap ? size_t(r.bitmap->width()) * size_t(r.bitmap->height()) * 4 : 0; };
  size_t total = 0;
  for (const rendered& r : ring_) total += bytes(r);
  for (size_t i = next_; total > ring_bytes && i != at; i = (i + 1) % ring_size) {
    total -= bytes(ring_[i]);
    ring_[i] = {};
  }
}

tool::handle<gool::bitmap> svg_image::render(element* context, gool::size sz) {
  view* v = document ? document->get_document_view() : nullptr;
  gool::application* app = gool::application::current();
  if (!v || !app || sz.width < 1 || sz.height < 1 || !gool::image_size_allowed(uint64_t(sz.width), uint64_t(sz.height)))
    return nullptr;
  // The showing element reaches the document through its style alone: a parent link would
  // dangle once the element goes, and tie the element's style to the document's caches.
  // Nothing else of the showing element reaches the document: the styles computed when it was
  // read (or last shown) stand while its colours are the same.
  if (document->set_context_colors(v, context ? context->get_style(v) : nullptr)) document->invalidate_style(v, true);
  document->update_state_styles(v);
  // The surface hands every pixel back when it finishes: clearing storage first would be lost.
  tool::handle<gool::bitmap> b(new gool::bitmap(sz, true, false));
  bool drawn = false;
  if (tool::handle<gool::graphics> gx = app->create_bits_graphics(b.ptr(), 0)) {
    document->layout_as_root(v, sz);
    draw_document(v, gx.ptr());
    drawn = true;
  }
  return drawn ? b : nullptr;
}

void svg_image::draw_document(view* v, gool::graphics* gx) { document->draw_content(v, gx, {0, 0}, true); }

tool::handle<gool::image> svg_image::get_fragment(tool::chars id) {
  if (id.empty() || !document) return this;
  return tool::handle<gool::image>(new svg_image_fragment(document.ptr(), id));
}

tool::handle<gool::bitmap> svg_image::render_to_bitmap(const void*, gool::size sz) { return render(nullptr, sz); }

tool::handle<gool::image> svg_image::get_drawable(const void* owner, gool::size sz) {
  if (sz.width < 1 || sz.height < 1 || !document || !document->get_document_view()) return nullptr;
  auto* gx = static_cast<const gool::graphics*>(owner);
  auto* context = gx ? const_cast<element*>(gx->current_element) : nullptr;
  if (!context) return render(nullptr, sz).ptr();
  const style* s = context->get_style(document->get_document_view());
  if (!s) return render(nullptr, sz).ptr();
  context_key key{s->color, s->fill, s->stroke};
  for (size_t n = 0, i = next_; n < ring_size; ++n) {
    i = (i + ring_size - 1) % ring_size;
    const rendered& r = ring_[i];
    if (r.bitmap && r.bitmap->get_size() == sz && r.key == key) return r.bitmap.ptr();
  }
  tool::handle<gool::bitmap> b = render(context, sz);
  if (b) remember(b, key);
  return b.ptr();
}

void svg_image::draw(gool::graphics* gx, gool::rectf dst, gool::rect, uint8_t opacity) {
  gool::size sz{int32_t(tool::saturate_to(std::fabs(dst.right - dst.left), 0, INT32_MAX - 1)),
                int32_t(tool::saturate_to(std::fabs(dst.bottom - dst.top), 0, INT32_MAX - 1))};
  tool::handle<gool::image> b = get_drawable(gx, sz);
  if (b) b->draw(gx, dst, {0, 0, sz.width, sz.height}, opacity);
}

void svg_image::draw_in_rect(gool::graphics* gx, gool::rect dst, gool::rect src, uint8_t opacity) {
  draw(gx, {float(dst.left), float(dst.top), float(dst.right), float(dst.bottom)}, src, opacity);
}

tool::handle<gool::image> svg_image_parse(document* context, tool::bytes data, tool::chars url) {
  tool::handle<svg_document> doc;
  if (!svg_document::parse_image(context, data, url, doc)) return nullptr;
  return tool::handle<gool::image>(new svg_image(doc.ptr()));
}

}  // namespace html
