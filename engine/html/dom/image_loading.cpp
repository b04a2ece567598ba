// Loading the image an image reference names: a map or fragment loads its map's source for the
// screen, a fragment of an arrived document image is cut from it, anything else is requested
// through the view (or, without one, read from the built-in resources) and decoded.

#include "html/css/sheet_fetch.h"
#include "html/dom/document.h"
#include "html/dom/image_map.h"
#include "html/dom/image_rec.h"
#include "html/markup/request.h"
#include "html/view/view.h"
#include "tool/url/url.h"

namespace html {

namespace {

// The map's source for the screen, for a record whose image is an image map or a fragment of
// one; null when the record shows neither. Sets is_map for both.
const image_map::source* image_loading_map_source(const image_rec& rec, bool& is_map) {
  gool::image* img = rec.image.ptr();
  image_map* m = nullptr;
  if (img && img->is_of_type(image_map::type_id())) m = static_cast<image_map*>(img);
  else if (img && img->is_of_type(image_map_fragment::type_id())) m = static_cast<image_map_fragment*>(img)->map.ptr();
  else return nullptr;
  is_map = true;
  return m ? m->current_source() : nullptr;
}

// Schemes whose pictures are drawn by the engine itself and never fetched.
bool image_loading_is_drawn(const tool::url& u) { return u.scheme == "stock" || u.scheme == "icon" || u.scheme == "path"; }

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
  if (const image_map::source* s = image_loading_map_source(*rec, is_map)) return s->picture.ensure_loaded(v, e);
  if (is_map) return false;
  if (rec->was_requested()) return !rec->image;
  if (rec->image) return false;
  rec->state = image_rec::requested;
  if (base) base->state = image_rec::requested;
  if (rec->url.is_empty()) return false;
  tool::url u(rec->url.to_slice());
  // Stock glyphs, icons and path images are drawn by the painting code.
  if (image_loading_is_drawn(u)) return false;
  if (base && base->image) {
    rec->image = base->image->get_fragment(u.anchor.to_slice());
    return true;
  }
  tool::handle<request> r = new request(rec->url.to_slice(), request::image_data);
  r->requester = e;
  if (v) {
    if (!v->load_request_sync(r.ptr(), false)) return !r->is_done();
  } else {
    tool::bytes builtin = builtin_url_bytes(rec->url.to_slice());
    if (builtin.empty()) return !r->is_done();
    r->data.assign(builtin);
    r->ok = true;
    r->done = 1;
  }
  if (!r->data_bytes().empty()) {
    image_loading_decode(*this, r.ptr(), u, e);
    r->handled = 1;
    if (e) e->on_request_complete(v, r.ptr());
  }
  return !r->is_done();
}

}  // namespace html
