// The document's cursors by absolute URL: each fetched once through the view, without waiting,
// as an image with a hot spot or as a cursor file. Until the file arrives, and for good when its
// fetch fails, the URL answers null, so that the element shows the default cursor and nothing
// is fetched again while styles are computed.
#include "gool/bitmap.h"
#include "gool/cursor.h"
#include "html/dom/document.h"
#include "html/markup/request.h"
#include "html/view/view.h"

namespace html {

namespace {

// The cursor a finished fetch gives: from the image with the hot spot asked for, else from a
// cursor file; null when the fetch brought nothing or its bytes make no cursor.
tool::handle<gool::cursor> document_cursor_of(document& d, request* r, const tool::string& key) {
  gool::point hot_spot;
  bool from_image = d.cursor_hot_spots.find(key, hot_spot);
  d.cursor_hot_spots.remove(key);
  if (r->data_bytes().empty()) return nullptr;
  if (!from_image) return gool::cursor::from_bytes(r->data_bytes(), key.to_slice());
  tool::handle<gool::image> img = gool::image::create_from_bytes(r->data_bytes(), key.to_slice(), &d);
  if (!img || !img->is_bitmap()) return nullptr;
  return gool::cursor::from_bitmap(static_cast<gool::bitmap*>(img.ptr()), hot_spot, key.to_slice());
}

}  // namespace

tool::handle<gool::cursor> document::load_cursor(tool::chars url, const gool::point* hot_spot) {
  view* v = get_document_view();
  if (!v || url.empty()) return nullptr;
  tool::string key = tool::url::combine(document_url.href.to_slice(), url);
  key.replace_char('\\', '/');
  tool::handle<gool::cursor> c;
  if (cursors.find(key, c)) return c;
  cursors(key) = nullptr;
  if (hot_spot) cursor_hot_spots(key) = *hot_spot;
  tool::handle<request> r = new request(key.to_slice(), request::cursor_data);
  r->requester = static_cast<element*>(this);
  // Not answered here: its delivery brings it to on_cursor_data.
  if (!v->load_request_sync(r.ptr(), false)) return nullptr;
  r->handled = 1;
  c = document_cursor_of(*this, r.ptr(), key);
  cursors(key) = c;
  return c;
}

void document::on_cursor_data(view* v, request* r) {
  tool::handle<request> keep(r);
  tool::handle<gool::cursor> c = document_cursor_of(*this, r, r->url);
  cursors(r->url) = c;
  if (c && v) v->request_restyle(this);
}

}  // namespace html
