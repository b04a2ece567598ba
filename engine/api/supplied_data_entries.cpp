// Bytes a host loaded itself, handed to a window's requests: to the request whose load-data
// record the host is reading (slot 3), to a request it said it would serve later, or pushed as
// a new request for a URL (slot 4). A request pointer from the host is only ever compared with
// the requests the window has pending, never read, so a stale or forged one is just not found.
#include "api/entry_frame.h"
#include "api/window_callback.h"
#include "api/window_entries.h"
#include "html/markup/request.h"
#include "tool/lock.h"
#include "tool/text/string_convert.h"
#include "tool/unicode/wildcard.h"

namespace engine_api {

namespace {

// The request the pointer names among those the view is waiting for, held; null when none.
tool::handle<html::request> pending_request(html::view* v, const void* named) {
  tool::auto_lock guard(v->pending_lock);
  for (const tool::weak_handle<html::request>& slot : v->pending_requests)
    if (slot.ptr() == named) return slot.lock();
  return nullptr;
}

// The data kind that a pushed URL's ending says.
int32_t pushed_kind(tool::chars url) {
  for (const char* image : {"*.png", "*.gif", "*.jpg", "*.jpeg"})
    if (tool::matches_wildcard(url, image)) return html::request::image_data;
  if (tool::matches_wildcard(url, "*.css")) return html::request::style_sheet_data;
  if (tool::matches_wildcard(url, "*.js")) return html::request::script_data;
  return html::request::document_data;
}

// The request's data becomes the bytes and its completion goes to the view's thread as a
// response would. Its host_delay stays as the view's thread set it: the host may call from
// another thread while the view is still reading its answer.
void complete_with(html::request* r, tool::bytes data) {
  r->update_while_pending([&] {
    r->mapped.close();
    r->data.assign(data);
  });
  r->finish(200);
}

}  // namespace

int32_t supply_loaded_data(trovex_window window, const char16_t*, const uint8_t* bytes, uint32_t length) {
  tool::handle<html::view> v = resolve_window(window);
  if (!v || !bytes || !length) return 0;
  tool::array<uint8_t> copy(tool::bytes(bytes, length));
  return on_view_thread(v.ptr(), [v, copy] {
    auto* host = dynamic_cast<window_callback*>(v->host_delegate.ptr());
    return int32_t(host && host->supply_in_hand(copy.to_slice()));
  });
}

int32_t supply_request_data(trovex_window window, const char16_t* url, const uint8_t* bytes, uint32_t length,
                            void* request) {
  tool::handle<html::view> v = resolve_window(window);
  if (!v) return 0;
  tool::bytes data(bytes, bytes ? length : 0);
  if (request) {
    if (tool::handle<html::request> waiting = pending_request(v.ptr(), request)) {
      complete_with(waiting.ptr(), data);
      return 1;
    }
  }
  if (data.empty()) return 0;
  tool::string target;
  tool::wide_to_ansi(target, wide_text(url));
  tool::handle<html::request> pushed(new html::request(target, pushed_kind(target)));
  pushed->method = "-push-";
  pushed->attach_view(v.ptr());
  complete_with(pushed.ptr(), data);
  return 1;
}

}  // namespace engine_api
