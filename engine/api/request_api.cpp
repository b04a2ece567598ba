// The request table's entries. Lists answer 2 for an index past their end; receivers are
// called once, on the calling thread, before the entry returns.
#include "api/request_api.h"

#include <utility>

#include "html/markup/request.h"
#include "tool/text/string_convert.h"

namespace request_api {

namespace {

// Lets a host read and answer a resource request through a table of plain functions. Each entry
// casts the opaque pointer back to html::request, answers missing for a null argument it needs,
// and then works on the request's fields directly. Reading entries share hand_out, with give_item
// adding the index test for lists; the completing ones share complete, which stores the data
// before it ends the request. Pointers are tested for null only, so a host that keeps a request
// must hold a reference through use and give it back through unuse.
enum answer : int32_t { ok = 0, missing = 1, out_of_range = 2 };

// What get_completion gives as the status while the request is not done.
constexpr uint32_t status_not_set = 0x80000000u;

// The host hands back the pointer the engine gave it.
html::request* live(trovex_request* r) { return reinterpret_cast<html::request*>(r); }

// The frame of an entry that hands something out: the request and the out (or receiver) it
// needs, then work(request).
template <class Out, class F>
int32_t hand_out(trovex_request* r, Out* out, F&& work) {
  // A receiver is a pointer to a function, so Out deduces to a function type and this one null
  // test serves receivers and plain out pointers alike. On missing, work never runs and nothing is
  // written.
  html::request* q = live(r);
  if (!q || !out) return missing;
  return work(*q);
}

// The member pointer picks which string to give. The receiver sees the request's own characters,
// not a copy, so a host that needs them later must copy them.
int32_t give_narrow(trovex_request* r, trovex_narrow_receiver receiver, void* tag, tool::string html::request::*field) {
  return hand_out(r, receiver, [&](html::request& q) {
    const tool::string& text = q.*field;
    receiver(text.c_str(), uint32_t(text.length()), tag);
    return int32_t(ok);
  });
}

void give_wide(trovex_wide_receiver receiver, void* tag, tool::wchars text) {
  receiver(text.start, uint32_t(text.length), tag);
}

// The counts are plain functions so that the count entries and the index test in give_item use the
// same number for a list.
size_t parameter_count(html::request& q) { return q.parameters.length(); }
size_t request_header_count(html::request& q) { return q.request_headers.size(); }
size_t response_header_count(html::request& q) { return q.response_headers.size(); }

int32_t give_count(trovex_request* r, uint32_t* out, size_t (*count)(html::request&)) {
  return hand_out(r, out, [&](html::request& q) {
    *out = uint32_t(count(q));
    return int32_t(ok);
  });
}

// One item of a list by index: 2 past its end.
template <class Give>
int32_t give_item(trovex_request* r, uint32_t index, trovex_wide_receiver receiver, size_t (*count)(html::request&),
                  Give give) {
  return hand_out(r, receiver, [&](html::request& q) {
    // With 2 items, indexes 0 and 1 reach give; index 2 answers out_of_range and the receiver is
    // not called.
    if (index >= count(q)) return int32_t(out_of_range);
    give(q, index);
    return int32_t(ok);
  });
}

// Header texts reach hosts as UTF-16.
void give_header_text(trovex_wide_receiver receiver, void* tag, tool::chars text) {
  // The converted text lives in this local, so the pointer the receiver gets is dead once the call
  // returns.
  tool::ustring wide;
  tool::ansi_to_wide(wide, tool::bytes(reinterpret_cast<const uint8_t*>(text.start), text.length));
  give_wide(receiver, tag, wide.to_slice());
}

template <bool Name>
int32_t give_header(trovex_request* r, uint32_t index, trovex_wide_receiver receiver, void* tag,
                    html::header_map html::request::*headers, size_t (*count)(html::request&)) {
  // Name selects key or value at compile time. The headers and count arguments must belong to the
  // same list, because count is what keeps i within range for item_at.
  return give_item(r, index, receiver, count, [&](html::request& q, uint32_t i) {
    const auto& item = (q.*headers).item_at(i);
    give_header_text(receiver, tag, Name ? tool::chars(item.key) : item.val.to_slice());
  });
}

// A null text becomes an empty string.
tool::string narrow_of(const trovex_wchar* text) {
  tool::string out;
  tool::wide_to_ansi(out, text ? tool::wchars(text) : tool::wchars());
  return out;
}

int32_t set_header(trovex_request* r, const trovex_wchar* name, const trovex_wchar* value,
                   html::header_map html::request::*headers) {
  html::request* q = live(r);
  // An empty name or value passes this test; only null pointers are refused.
  if (!q || !name || !value) return missing;
  (q->*headers).set(html::header_name(narrow_of(name)), narrow_of(value));
  return ok;
}

int32_t set_text(trovex_request* r, const char* text, tool::string html::request::*field) {
  html::request* q = live(r);
  if (!q || !text) return missing;
  // The text is copied into the field, so the host may free its own afterwards. An empty string is
  // accepted and leaves the field empty.
  q->*field = tool::string(text);
  return ok;
}

// Given data takes the place of what arrived, unless the request completed already.
void replace_data(html::request& q, const uint8_t* data, uint32_t length) {
  // Null data keeps what has already arrived, whereas a non-null pointer with length 0 empties the
  // body.
  if (!data) return;
  q.update_while_pending([&] {
    // Both places that can hold a body, the mapping and the buffer, are emptied before the new
    // bytes go in, so nothing earlier remains beside them.
    q.mapped.close();
    q.data.clear();
    q.data.append(tool::bytes(data, length));
  });
}

int32_t complete(trovex_request* r, uint32_t status, const uint8_t* data, uint32_t length, bool succeeded) {
  html::request* q = live(r);
  if (!q) return missing;
  // The data must go in before finish or fail: replacement works only while the request is
  // pending, so in the other order the host's bytes would be dropped.
  replace_data(*q, data, length);
  if (succeeded) q->finish(int32_t(status));
  else q->fail(int32_t(status));
  return ok;
}

// ---- The entries ----

int32_t use(trovex_request* r) {
  html::request* q = live(r);
  if (!q) return missing;
  // Each use needs its own unuse, or the request is never freed.
  q->add_ref();
  return ok;
}

int32_t unuse(trovex_request* r) {
  html::request* q = live(r);
  if (!q) return missing;
  // This may drop the last reference, so q is not touched after it and the host must not use the
  // pointer again unless it holds another reference.
  q->release();
  return ok;
}

int32_t get_url(trovex_request* r, trovex_narrow_receiver receiver, void* tag) {
  return give_narrow(r, receiver, tag, &html::request::url);
}

int32_t get_content_url(trovex_request* r, trovex_narrow_receiver receiver, void* tag) {
  // Reads real_url, a field separate from the url that get_url gives.
  return give_narrow(r, receiver, tag, &html::request::real_url);
}

int32_t get_method(trovex_request* r, const char** out) {
  // No receiver here: the host gets a pointer into the request's own string, good only while the
  // request lives and its method is unchanged.
  return hand_out(r, out, [&](html::request& q) {
    *out = q.method.c_str();
    return int32_t(ok);
  });
}

int32_t get_data_kind(trovex_request* r, uint32_t* out) {
  return hand_out(r, out, [&](html::request& q) {
    *out = uint32_t(q.kind);
    return int32_t(ok);
  });
}

int32_t get_mime_type(trovex_request* r, trovex_narrow_receiver receiver, void* tag) {
  return give_narrow(r, receiver, tag, &html::request::content_type);
}

int32_t get_parameter_count(trovex_request* r, uint32_t* out) { return give_count(r, out, parameter_count); }

int32_t get_parameter_name(trovex_request* r, uint32_t index, trovex_wide_receiver receiver, void* tag) {
  return give_item(r, index, receiver, parameter_count,
                   [&](html::request& q, uint32_t i) { give_wide(receiver, tag, q.parameters[i].first.to_slice()); });
}

int32_t get_parameter_value(trovex_request* r, uint32_t index, trovex_wide_receiver receiver, void* tag) {
  return give_item(r, index, receiver, parameter_count,
                   [&](html::request& q, uint32_t i) { give_wide(receiver, tag, q.parameters[i].second.to_slice()); });
}

// The second time is not kept by the engine's requests: 0.
int32_t get_times(trovex_request* r, uint32_t* started, uint32_t* second) {
  html::request* q = live(r);
  // Both pointers are required, even though the second always receives 0.
  if (!q || !started || !second) return missing;
  *started = q->created;
  *second = 0;
  return ok;
}

int32_t get_request_header_count(trovex_request* r, uint32_t* out) { return give_count(r, out, request_header_count); }

int32_t get_request_header_name(trovex_request* r, uint32_t index, trovex_wide_receiver receiver, void* tag) {
  return give_header<true>(r, index, receiver, tag, &html::request::request_headers, request_header_count);
}

int32_t get_request_header_value(trovex_request* r, uint32_t index, trovex_wide_receiver receiver, void* tag) {
  return give_header<false>(r, index, receiver, tag, &html::request::request_headers, request_header_count);
}

int32_t get_response_header_count(trovex_request* r, uint32_t* out) { return give_count(r, out, response_header_count); }

int32_t get_response_header_name(trovex_request* r, uint32_t index, trovex_wide_receiver receiver, void* tag) {
  return give_header<true>(r, index, receiver, tag, &html::request::response_headers, response_header_count);
}

int32_t get_response_header_value(trovex_request* r, uint32_t index, trovex_wide_receiver receiver, void* tag) {
  return give_header<false>(r, index, receiver, tag, &html::request::response_headers, response_header_count);
}

int32_t get_completion(trovex_request* r, uint32_t* state, uint32_t* status) {
  html::request* q = live(r);
  if (!q || !state || !status) return missing;
  // Read once, so that state and status agree even if the request completes between the two lines
  // below. A pending request gives TROVEX_REQUEST_PENDING with 0x80000000; a done one with ok set
  // and status 200 gives TROVEX_REQUEST_SUCCEEDED with 200.
  bool done = q->is_done();
  *state = !done ? TROVEX_REQUEST_PENDING : q->ok ? TROVEX_REQUEST_SUCCEEDED : TROVEX_REQUEST_FAILED;
  *status = done ? uint32_t(q->status) : status_not_set;
  return ok;
}

int32_t get_proxy_host(trovex_request* r, trovex_narrow_receiver receiver, void* tag) {
  return give_narrow(r, receiver, tag, &html::request::proxy_host);
}

int32_t get_proxy_port(trovex_request* r, int32_t* out) {
  // A port that was never set is given as 0, so the engine's internal marker does not reach the
  // host.
  return hand_out(r, out, [&](html::request& q) {
    *out = q.proxy_port == html::request::not_set ? 0 : q.proxy_port;
    return int32_t(ok);
  });
}

int32_t set_succeeded(trovex_request* r, uint32_t status, const uint8_t* data, uint32_t length) {
  return complete(r, status, data, length, true);
}

// A failed request can carry a body too: data given here replaces what arrived, just as on
// success.
int32_t set_failed(trovex_request* r, uint32_t status, const uint8_t* data, uint32_t length) {
  return complete(r, status, data, length, false);
}

int32_t append_data(trovex_request* r, const uint8_t* data, uint32_t length) {
  html::request* q = live(r);
  // Null data is refused here even with length 0, unlike in the completing entries, where it means
  // there is nothing to replace.
  if (!q || !data) return missing;
  // Adds to the body without completing the request; set_succeeded or set_failed is still needed,
  // and passing data there replaces what was appended.
  q->append_data(tool::bytes(data, length));
  return ok;
}

int32_t set_request_header(trovex_request* r, const trovex_wchar* name, const trovex_wchar* value) {
  return set_header(r, name, value, &html::request::request_headers);
}

int32_t set_response_header(trovex_request* r, const trovex_wchar* name, const trovex_wchar* value) {
  return set_header(r, name, value, &html::request::response_headers);
}

// Writes the same field that get_mime_type reads.
int32_t set_mime_type(trovex_request* r, const char* type) { return set_text(r, type, &html::request::content_type); }

int32_t set_encoding(trovex_request* r, const char* encoding) { return set_text(r, encoding, &html::request::charset); }

int32_t get_data(trovex_request* r, trovex_byte_receiver receiver, void* tag) {
  return hand_out(r, receiver, [&](html::request& q) {
    tool::bytes body = q.data_bytes();
    // An empty body is given as a null pointer with length 0; the receiver is still called and the
    // answer is ok.
    receiver(body.length ? body.start : nullptr, uint32_t(body.length), tag);
    return int32_t(ok);
  });
}

// The initialisers are positional and must follow the member order of trovex_request_api. Many
// neighbours share a signature, such as the name and value getters, so swapping two of them would
// compile and silently give hosts the wrong entry.
trovex_request_api make_table() {
  return trovex_request_api{
      use, unuse, get_url, get_content_url, get_method, get_data_kind, get_mime_type, get_parameter_count,
      get_parameter_name, get_parameter_value, get_times, get_request_header_count, get_request_header_name,
      get_request_header_value, get_response_header_count, get_response_header_name, get_response_header_value,
      get_completion, get_proxy_host, get_proxy_port, set_succeeded, set_failed, append_data, set_request_header,
      set_response_header, set_mime_type, set_encoding, get_data};
}

}  // namespace

}  // namespace request_api

namespace engine_api {

const trovex_request_api* request_function_table() {
  // Built on the first call, and only once even when several threads arrive together. It lasts
  // until the program ends, so the host must not free it.
  static const trovex_request_api table = request_api::make_table();
  return &table;
}

}  // namespace engine_api
