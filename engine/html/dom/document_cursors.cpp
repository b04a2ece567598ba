// The document's cursors by absolute URL: fetched once through the view, as an image with a hot
// spot or as a cursor file, or delivered later by a cursor request.
#include "gool/bitmap.h"
#include "gool/cursor.h"
#include "html/dom/document.h"
#include "html/markup/request.h"
#include "html/view/view.h"

namespace html {

tool::handle<gool::cursor> document::load_cursor(tool::chars url, const gool::point* hot_spot) {
  view* v = get_document_view();
  if (!v || url.empty()) return nullptr;
  tool::string key = tool::url::combine(document_url.href.to_slice(), url);
  key.replace_char('\\', '/');
  tool::handle<gool::cursor> c;
  if (cursors.find(key, c)) return c;
  tool::handle<request> r = new request(key.to_slice(), hot_spot ? request::image_data : request::cursor_data);
  r->requester = static_cast<element*>(this);
  // A fetch that failed or brought nothing is not remembered: the next call tries again.
  if (!v->load_request_sync(r.ptr(), true) || r->data_bytes().empty()) return nullptr;
  if (hot_spot) {
    tool::handle<gool::image> img = gool::image::create_from_bytes(r->data_bytes(), key.to_slice(), this);
    if (img && img->is_bitmap()) c = gool::cursor::from_bitmap(static_cast<gool::bitmap*>(img.ptr()), *hot_spot, key.to_slice());
  } else {
    c = gool::cursor::from_bytes(r->data_bytes(), key.to_slice());
  }
  cursors(key) = c;
  return c;
}

void document::on_cursor_data(view*, request* r) {
  tool::handle<request> keep(r);
  cursors(r->url) = gool::cursor::from_bytes(r->data_bytes(), r->url.to_slice());
}

}  // namespace html
