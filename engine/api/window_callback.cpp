// The host callback's records and answers. A host answers a load request with bytes of its
// own, with the request's own data, by taking the request over (now or for later), by failing
// it, or by letting the engine look elsewhere; it may replace or consume the data of a
// completed request, and supply a behavior of its own for an element.
#include "api/window_callback.h"

#include <utility>

#include "api/entry_frame.h"
#include "api/ext_ctl.h"
#include "html/markup/request.h"
#include "tool/lock.h"

namespace engine_api {

namespace {

tool::ustring wide_url(const html::request* r) {
  return tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(r->url.c_str()), r->url.length()));
}

// Whether the host left bytes in the record other than those the request holds.
bool host_wrote_bytes(const uint8_t* data, uint32_t length, tool::bytes held) {
  return data && length && (data != held.start || length != held.length);
}

// The fields a load-data and a data-loaded record share: the URL and the data the request holds.
template <class Record>
void describe_request(Record& record, const html::request* r, const tool::ustring& url, tool::bytes held) {
  record.url = url.c_str();
  record.data = held.start;
  record.data_length = uint32_t(held.length);
  record.data_kind = uint32_t(r->kind);
}

// The request's data becomes a copy of the host's bytes (which may lie inside the old data).
void take_host_bytes(html::request* r, const uint8_t* data, uint32_t length) {
  tool::array<uint8_t> copy(tool::bytes(data, length));
  r->mapped.close();
  r->data = std::move(copy);
}

}  // namespace

template <class Record>
uint32_t window_callback::send(html::view* v, uint32_t code, Record& record) {
  if (!callback_) return 0;
  tool::handle<window_callback> keep(this);
  record.code = code;
  record.window = v->get_hwnd();
  return callback_(reinterpret_cast<trovex_notification*>(&record), param_);
}

bool window_callback::load_request(html::view* v, html::request* r) {
  tool::bytes held = r->data_bytes();
  tool::ustring url = wide_url(r);
  trovex_load_data record{};
  describe_request(record, r, url, held);
  record.request = r;
  record.principal = handle_of(r->requester.ptr());
  record.initiator = handle_of(r->initiator.ptr());
  // A host may load more while it reads the record, and those records come in between.
  html::request* outer = std::exchange(in_hand_, r);
  uint32_t answer = send(v, TROVEX_LOAD_DATA, record);
  in_hand_ = outer;
  if (answer == TROVEX_LOAD_TAKEN_OVER) {
    r->host_delay = 1;
    return false;
  }
  tool::bytes now = r->data_bytes();
  if (!now.empty() && (now.start != held.start || now.length != held.length)) return true;
  if (host_wrote_bytes(record.data, record.data_length, held)) {
    take_host_bytes(r, record.data, record.data_length);
    return true;
  }
  switch (answer) {
    case TROVEX_LOAD_DEFAULT:
      return false;
    case TROVEX_LOAD_DISCARD:
      r->abort();
      return true;
    case TROVEX_LOAD_DELAYED:
      r->host_delay = 1;
      keep_for_host(r);
      return false;
    default:
      // Served with the request's own data; a length without bytes serves nothing.
      return record.data && record.data_length;
  }
}

void window_callback::keep_for_host(html::request* r) {
  // Those done since are let go here, so the list holds only what the host still owes.
  for (size_t i = kept_for_host_.length(); i-- > 0;)
    if (kept_for_host_[i]->is_done()) kept_for_host_.remove(i);
  kept_for_host_.push(tool::handle<html::request>(r));
}

bool window_callback::supply_in_hand(tool::bytes data) {
  if (!in_hand_) return false;
  take_host_bytes(in_hand_, data.start, uint32_t(data.length));
  return true;
}

bool window_callback::request_complete(html::view* v, html::request* r) {
  tool::bytes held = r->data_bytes();
  tool::ustring url = wide_url(r);
  trovex_data_loaded record{};
  describe_request(record, r, url, held);
  record.status = uint32_t(r->status);
  send(v, TROVEX_DATA_LOADED, record);
  // Only data that was there can be consumed: an empty body stays the engine's to process.
  if (!held.empty() && !record.data && !record.data_length) return true;
  if (host_wrote_bytes(record.data, record.data_length, held)) take_host_bytes(r, record.data, record.data_length);
  return false;
}

tool::handle<html::ctl> window_callback::create_behavior(html::view* v, html::element* e, tool::chars name) {
  tool::handle<html::element> keep(e);
  tool::string behavior(name);
  trovex_attach_behavior record{};
  record.element = handle_of(e);
  record.name = behavior.c_str();
  send(v, TROVEX_ATTACH_BEHAVIOR, record);
  if (!record.procedure) return nullptr;
  return tool::handle<html::ctl>(new ext_ctl(behavior, record.procedure, record.tag, ext_ctl::all_groups));
}

void window_callback::view_destroyed(html::view* v) {
  trovex_notification record{};
  send(v, TROVEX_VIEW_DESTROYED, record);
}

void window_callback::posted_notification(html::view* v, uintptr_t word1, uintptr_t word2) {
  trovex_posted_notification record{};
  record.word1 = word1;
  record.word2 = word2;
  send(v, TROVEX_POSTED_NOTIFICATION, record);
}

void window_callback::paint_failed(html::view* v) {
  trovex_notification record{};
  send(v, TROVEX_GRAPHICS_FAILURE, record);
}

bool window_callback::on_screen_keyboard(html::view* v, tool::wchars text) {
  tool::ustring zero_terminated(text);
  trovex_keyboard_notification record{};
  record.text = zero_terminated.c_str();
  send(v, TROVEX_ONSCREEN_KEYBOARD, record);
  // An installed host owns the keyboard, whatever it answers.
  return callback_ != nullptr;
}

void window_callback::rect_notification(html::view* v, const int32_t (&values)[4]) {
  trovex_rect_notification record{};
  for (int i = 0; i < 4; ++i) record.values[i] = values[i];
  send(v, TROVEX_RECT_NOTIFICATION, record);
}

void window_callback::value_notification(html::view* v, int32_t value, const char16_t* text) {
  trovex_value_notification record{};
  record.value = value;
  record.text = text;
  send(v, TROVEX_VALUE_NOTIFICATION, record);
}

void set_host_callback(trovex_window window, trovex_host_callback callback, void* param) {
  tool::handle<html::view> v = resolve_window(window);
  if (!v) return;
  // Installed on the window's thread, which reads the delegate without the lock.
  on_view_thread(v.ptr(), [v, callback, param]() -> int32_t {
    tool::handle<window_callback> made(new window_callback(callback, param));
    tool::auto_lock guard(v->lock);
    v->set_window_delegate(made.ptr());
    return ok;
  });
}

void* window_host_callback_param(trovex_window window) {
  tool::handle<html::view> v = resolve_window(window);
  if (!v) return nullptr;
  tool::auto_lock guard(v->lock);
  auto* installed = dynamic_cast<window_callback*>(v->host_delegate.ptr());
  return installed ? installed->param() : nullptr;
}

}  // namespace engine_api
