// The document's image records: one per absolute URL (or path text, or fragment key), shared
// by every element and style that names it, so that each image is fetched and decoded once per
// document; and the arrival of image data, which every element below the document is told of.
#include "gool/image.h"
#include "gool/path_image.h"
#include "html/dom/document.h"
#include "html/dom/element_walker.h"
#include "html/markup/request.h"
#include "html/view/view.h"
#include "tool/text/text_ops.h"

namespace html {

namespace {

// A count that is not set counts as 0.
int32_t document_images_count(int32_t n) { return n == INT32_MIN || n == INT32_MIN + 1 ? 0 : n; }

image_ref document_images_enter(document::image_record_table& records, const tool::string& key, gool::image* img) {
  tool::handle<image_rec> rec = new image_rec(key, img);
  records.set(key, rec);
  image_ref ref;
  ref.rec = rec;
  return ref;
}

tool::handle<image_rec> document_images_find(const document::image_record_table& records, const tool::string& key) {
  int64_t i = records.get_index(key);
  return i < 0 ? nullptr : records.value_at(i);
}

// The record under the key, entered when there is none yet.
image_ref document_images_record_of(document::image_record_table& records, const tool::string& key) {
  image_ref ref;
  ref.rec = document_images_find(records, key);
  if (!ref.rec) ref = document::make_image_record(records, key, nullptr);
  return ref;
}

}  // namespace

image_ref document::make_image_record(image_record_table& records, const tool::string& key, gool::image* img) {
  tool::handle<image_rec> base;
  int64_t hash = key.to_slice().index_of('#');
  if (hash >= 0) {
    tool::string base_key(key.to_slice().sub(0, size_t(hash)));
    base = document_images_find(records, base_key);
    if (!base) base = document_images_enter(records, base_key, nullptr).rec;
  }
  image_ref ref = document_images_enter(records, key, img);
  ref.base = base;
  return ref;
}

// A frame's document takes the top document's record for the key when that one has it;
// otherwise the document's own, made with the image `make` gives when missing.
template <class Make>
image_ref document_images_lookup(document& d, const tool::string& key, Make make) {
  image_ref ref;
  view* v = d.get_document_view();
  document* top = v ? v->get_document() : nullptr;
  if (d.parent() && top && top != &d) {
    if (tool::handle<image_rec> shared = document_images_find(top->image_records, key)) {
      ref.rec = shared;
      return ref;
    }
  }
  ref.rec = document_images_find(d.image_records, key);
  if (!ref.rec) ref = document::make_image_record(d.image_records, key, make().ptr());
  return ref;
}

image_ref document::get_image_record(tool::chars url) {
  image_ref ref;
  if (url.empty()) {
    ref.reset();
    return ref;
  }
  tool::string key = tool::url::combine(document_url.href.to_slice(), url);
  key.replace_char('\\', '/');
  return document_images_lookup(*this, key, [] { return tool::handle<gool::image>(); });
}

image_ref document::get_path_image_record(tool::chars text) {
  tool::string key(text);
  return document_images_lookup(*this, key, [&] { return tool::handle<gool::image>(new gool::path_image(key)); });
}

image_ref document::get_icon_image_record(tool::chars text) {
  return document_images_lookup(*this, tool::string(text), [&] { return make_icon_image(text); });
}

tool::handle<gool::image> document::make_icon_image(tool::chars text) {
  if (text.index_of(';') >= 0)
    if (tool::handle<gool::boxed_path_image> boxed = gool::boxed_path_image::parse(text)) return boxed.ptr();
  return new gool::path_image(tool::string(text));
}

void document::release_image_record(image_ref& ref) {
  // The table's reference and the caller's: nobody else holds the record.
  if (ref.rec && ref.rec->get_ref_count() <= 2 && document_images_find(image_records, ref.rec->url) == ref.rec)
    image_records.remove(ref.rec->url);
  ref.rec.reset();
  ref.base.reset();
}

void document::on_request_complete(view* v, request* r) {
  tool::handle<request> keep(r);
  bool undelivered = r->handled == 0 || r->handled == -1 || r->handled == 255;
  bool routed = undelivered && (r->kind == request::image_data || r->kind == request::style_sheet_data ||
                                r->kind == request::cursor_data);
  if (routed) {
    r->handled = 1;
    if (r->kind == request::image_data) on_image_data(v, r);
    else if (r->kind == request::style_sheet_data) on_style_sheet_data(v, r);
    else on_cursor_data(v, r);
    if (r->counted_pending) {
      r->counted_pending = false;
      if (r->kind == request::style_sheet_data) pending_style_sheets = document_images_count(pending_style_sheets) - 1;
      pending_resources = document_images_count(pending_resources) - 1;
      if (pending_resources == 0 && v) v->on_document_complete(this);
    }
  }
  element::on_request_complete(v, r);
}

void document::on_image_data(view* v, request* r) {
  tool::handle<request> keep(r);
  document* top = v ? v->get_document() : nullptr;
  if (parent() && top && top != this && !image_records.exists(r->url)) {
    top->on_image_data(v, r);
    return;
  }
  tool::handle<gool::image> img = gool::image::create_from_bytes(r->data_bytes(), r->url.to_slice(), this);
  image_ref ref = document_images_record_of(image_records, r->url);
  ref.rec->image = img;
  ref.rec->settle();
  announce_image(v, ref);
}

void document::set_image(view* v, gool::image* img) {
  if (!img) return;
  image_ref ref = document_images_record_of(image_records, img->url);
  ref.rec->image = img;
  announce_image(v, ref);
}

void document::announce_image(view* v, const image_ref& img) {
  if (!v || v->is_busy()) return;
  v->refresh_element_area(this, gool::rect{});
  element_handle keep(this);
  for (element_handle e = next_element_in_order(this, this); e; e = next_element_in_order(e.ptr(), this))
    e->on_image_changed(v, img);
}

void document::invalidate_style(view* v, bool deep) {
  // Blocks may have changed in place; what they computed is not known to hold any more.
  styles.forget_computed_styles();
  if (deep) drop_render_caches(v);
  element::invalidate_style(v, deep);
}

void document::drop_render_caches(view*) {
  for (const auto& item : image_records.items())
    if (item.val && item.val->image) item.val->image->drop_caches();
  styles.drop_pooled_fonts();
}

}  // namespace html
