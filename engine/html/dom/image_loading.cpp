// Loading the image an image reference names: a map or fragment loads its map's source for the
// screen, a fragment of an arrived document image is cut from it, anything else is requested
// through the view (or, without one, read from the built-in resources) and decoded.

#include "gool/path_image.h"
#include "gool/stock_image.h"
#include "html/css/sheet_fetch.h"
#include "html/dom/document.h"
#include "html/dom/svg_document.h"
#include "html/dom/image_map.h"
#include "html/dom/image_rec.h"
#include "html/markup/request.h"
#include "html/view/view.h"
#include "tool/lock.h"
#include "tool/url/url.h"

namespace html {

namespace {

// The map a record shows, itself or through a fragment; null for a fragment without one. Sets
// is_map for both.
image_map* image_loading_map_of(const image_rec& rec, bool& is_map) {
  gool::image* img = rec.image.ptr();
  if (img && img->is_of_type(image_map::type_id())) {
    is_map = true;
    return static_cast<image_map*>(img);
  }
  if (!img || !img->is_of_type(image_map_fragment::type_id())) return nullptr;
  is_map = true;
  return static_cast<image_map_fragment*>(img)->map.ptr();
}

// The sources of the master's maps load one at a time, whichever view's thread asks.
tool::mutex& image_loading_built_in_lock() {
  static tool::mutex* m = new tool::mutex();
  return *m;
}

// Stock glyphs, icons and path images are drawn by the engine itself and never fetched: the
// image is made from the URL's path; null for other schemes (and unknown stock names).
bool image_loading_drawn_image(const tool::url& u, tool::handle<gool::image>& out) {
  tool::chars path = u.path.to_slice();
  if (u.scheme == "stock")
    out = gool::stock_image::by_name(path).ptr();
  else if (u.scheme == "icon")
    out = document::make_icon_image(path);
  else if (u.scheme == "path")
    out = new gool::path_image(tool::url::unescape(path));
  else
    return false;
  return true;
}

// The request's bytes decoded into the record, or into the base record with the record taking
// the fragment its anchor names.
void image_loading_decode(const image_ref& ref, request* r, const tool::url& u, element* e) {
  document* d = e ? e->get_owner_document() : nullptr;
  tool::handle<gool::image> img = gool::image::create_from_bytes(r->data_bytes(), ref.rec->url.to_slice(), d);
  if (!ref.base) {
    ref.rec->image = img;
    return;
  }
  ref.base->image = img;
  ref.base->settle();
  if (img) ref.rec->image = img->get_fragment(u.anchor.to_slice());
}

}  // namespace

void image_ref::reset() {
  static image_rec* empty = [] {
    auto* r = new image_rec();
    r->add_ref();
    return r;
  }();
  rec = empty;
  base.reset();
}

bool image_ref::ensure_loaded(view* v, element* e) const {
  if (!rec) return false;
  bool is_map = false;
  if (image_map* m = image_loading_map_of(*rec, is_map)) {
    tool::auto_lock guard(m->built_in ? &image_loading_built_in_lock() : nullptr);
    const image_map::source* s = m->current_source();
    return s && s->picture.ensure_loaded(v, e);
  }
  if (is_map) return false;
  if (rec->was_requested()) return rec->is_on_its_way();
  if (rec->image) return false;
  rec->state = image_rec::requested;
  if (base) base->state = image_rec::requested;
  if (rec->url.is_empty()) return false;
  tool::url u(rec->url.to_slice());
  // A document shown as an image loads nothing but data: lest it show itself without end.
  if (svg_document::holds_image_element(e) && u.scheme.to_slice() != tool::chars("data")) {
    rec->settle();
    return false;
  }
  if (tool::handle<gool::image> drawn; image_loading_drawn_image(u, drawn)) {
    rec->image = drawn;
    return false;
  }
  if (base && base->image) {
    rec->image = base->image->get_fragment(u.anchor.to_slice());
    return true;
  }
  tool::handle<request> r = new request(rec->url.to_slice(), request::image_data);
  r->requester = e;
  if (v) {
    // Not answered here: its delivery brings it to the document, which settles the record.
    if (!v->load_request_sync(r.ptr(), false)) return !r->is_done();
  } else {
    // Without a view only the built-in resources answer, at once.
    tool::bytes builtin = builtin_url_bytes(rec->url.to_slice());
    r->data.assign(builtin);
    r->ok = !builtin.empty();
    r->done = 1;
  }
  if (!r->data_bytes().empty()) {
    image_loading_decode(*this, r.ptr(), u, e);
    r->handled = 1;
    if (e) e->on_request_complete(v, r.ptr());
  }
  if (!r->is_done()) return true;
  rec->settle();
  return false;
}

}  // namespace html
