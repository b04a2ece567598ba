// Fetching for style sheets and fonts. A document without a view (the master sheet's) reads
// "trovex:" URLs from the built-in resources; with a view, requests go through its serving
// order, and a font's completion installs it while the view lives.
#include "html/css/sheet_fetch.h"

#include "gool/application.h"
#include "html/css/css_parser.h"
#include "html/dom/document.h"
#include "html/markup/request.h"
#include "html/markup/url_origin.h"
#include "html/view/debug_printf.h"
#include "html/view/view.h"
#include "tool/codecs/builtin_archive.h"
#include "tool/text/text_ops.h"
#include "tool/url/url.h"

namespace html {

tool::bytes builtin_url_bytes(tool::chars url) {
  constexpr tool::chars builtin_scheme("trovex:");
  if (!url.starts_with(builtin_scheme)) return tool::bytes();
  tool::ustring name = tool::ustring::construct_utf8(
      tool::bytes(reinterpret_cast<const uint8_t*>(url.start) + builtin_scheme.length, url.length - builtin_scheme.length));
  return tool::builtin_resource(name);
}

tool::string css_resolve_url(const tool::string& base, const tool::string& reference) {
  return tool::url::combine(base.to_slice(), reference.to_slice());
}

bool fetch_style_sheet(document* d, const tool::string& url, const tool::string& owner_key, tool::wchars media,
                       fetched_sheet& sheet) {
  view* v = d ? d->get_document_view() : nullptr;
  if (!v) {
    sheet.text = builtin_url_bytes(url.to_slice());
    return !sheet.text.empty();
  }
  tool::handle<request> r(new request(url.to_slice(), request::style_sheet_data));
  r->owner_key = owner_key;
  r->media = tool::to_utf8_bom(media, false);
  r->requester = static_cast<element*>(d);
  // Left pending, it is parsed (or reported) when it arrives.
  if (!v->load_request_sync(r.ptr(), false)) return false;
  if (!r->ok) {
    d->on_style_sheet_failed(v, r.ptr());
    return false;
  }
  sheet.text = r->data_bytes();
  sheet.keeper = r.ptr();
  return !sheet.text.empty();
}

bool remote_sheet_may_load(const css_parser& p, const tool::string& url) {
  if (!is_remote_url(tool::url(p.source_url.to_slice())) || !reaches_local_resource(tool::url(url.to_slice()))) return true;
  debug_printf(debug_source::css, debug_severity::warning, "local resource %s refused to a remote style sheet at (%s(%d))\n",
               url.c_str(), p.source_url.c_str(), p.scanner.line);
  return false;
}

void fetch_font(css_parser& p, const font_face& face) {
  // Without a view no completion would run, so nothing would be installed.
  view* v = p.doc ? p.doc->get_document_view() : nullptr;
  if (!v) return;
  tool::handle<request> r(new request(face.url.to_slice(), request::font_data));
  r->requester = static_cast<element*>(p.doc);
  // The font may arrive after the wait is over, when the view is gone.
  tool::weak_handle<view> weak_view(v);
  r->add_callback([weak_view, face, source = p.source_url, line = p.scanner.line](request* done) {
    if (!weak_view.ptr()) return true;
    tool::bytes data = done->data_bytes();
    if (data.empty()) {
      debug_printf(debug_source::css, debug_severity::warning,
                   "in @font-face statement font resource, %s is not available at (%s(%d))\n", face.url.c_str(),
                   source.c_str(), line);
      return true;
    }
    gool::application* app = gool::application::current();
    int weight = face.weight == INT32_MIN ? 400 : face.weight;
    bool italic = face.style != INT32_MIN && face.style != 0;
    if (!app || !app->add_memory_font(data, face.family.to_slice(), weight, italic))
      debug_printf(debug_source::css, debug_severity::warning, "in @font-face statement, failed to install font at (%s(%d))\n",
                   source.c_str(), line);
    return true;
  });
  if (remote_sheet_may_load(p, face.url)) {
    v->load_request_sync(r.ptr(), true);
    return;
  }
  // Refused as a failed file open is: completed at once without data.
  r->status = 403;
  r->ok = false;
  v->on_request_complete(r.ptr());
}

}  // namespace html
