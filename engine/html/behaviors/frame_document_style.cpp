// What a frame gives the documents it hosts besides their markup: its media variables, ahead
// of the view's, and the "content-style" sheet parsed after the document's own.
#include "html/behaviors/behavior_settings.h"
#include "html/behaviors/content_style.h"
#include "html/behaviors/frame_ctl.h"
#include "html/css/css_parser.h"
#include "html/view/view.h"
#include "tool/url/url.h"

namespace html::behavior {

void frame_ctl::set_media_vars(view* v, element* frame, const tool::value& map, bool clear_first) {
  if (clear_first) media_vars.clear();
  if (tool::function_value* items = map.is_map() ? map.get_function() : nullptr)
    for (const auto& item : items->items.items()) media_vars.set(item.key.to_string(), item.val);
  if (document* d = hosted_document(frame)) {
    ++d->own_media_version;
    v->request_update(d, 5);
  }
}

void frame_ctl::release_document(element* frame) {
  if (document* d = hosted_document(frame); d && d->variables == this) d->variables = nullptr;
}

tool::string content_style_url(element* host) {
  document* owner = host->get_owner_document();
  tool::ustring setting = attribute_value(host, "content-style");
  if (!owner || setting.is_empty()) return {};
  return tool::url::combine(owner->get_url().href.to_slice(), frame_narrow(setting).to_slice());
}

void load_content_style_sheet(view* v, element* host, document* d, tool::chars url) {
  if (url.empty()) return;
  tool::handle<request> r(new request(url, request::style_sheet_data));
  r->owner_key = d->next_style_block_id();
  // The host's document chose the sheet, so it judges what the sheet may be.
  r->requester = host;
  if (!v->load_request_sync(r.ptr(), true) || !r->ok) return;
  tool::bytes text = r->data_bytes();
  if (text.length >= 3 && text[0] == 0xEF && text[1] == 0xBB && text[2] == 0xBF) text.prune(3);
  if (text.empty()) return;
  css_parser p(r->owner_key, text, d, tool::string(url), 1);
  parse_style_sheet(p, tool::wchars(), false, nullptr);
}

tool::string frame_ctl::get_content_style_url(element* frame) { return content_style_url(frame); }

void frame_ctl::load_content_style(view* v, element* frame, document* d) {
  tool::string url = get_content_style_url(frame);
  load_content_style_sheet(v, frame, d, url.to_slice());
}

}  // namespace html::behavior
