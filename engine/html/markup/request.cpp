// The request record: header names, callbacks, requesters and the effective URL.
#include "html/markup/request.h"

#include "html/view/view.h"
#include "tool/containers/hash.h"
#include "tool/text/ascii.h"
#include "tool/time/ticks.h"

namespace html {

bool header_name::operator==(const header_name& o) const {
  tool::chars a = text, b = o.text;
  if (a.length != b.length) return false;
  for (size_t i = 0; i < a.length; ++i)
    if (tool::ascii::to_lower(a[i]) != tool::ascii::to_lower(b[i])) return false;
  return true;
}

uint32_t hash_of(const header_name& n) {
  uint32_t h = 0;
  for (char c : n.text) h = tool::elf_step(h, uint32_t(int32_t(static_cast<signed char>(tool::ascii::to_lower(c)))));
  return h;
}

request::request(tool::chars u, int32_t k) : url(u), kind(k), created(uint32_t(tool::ticks_ms())) {}

request::~request() { signature = 0; }

void request::add_callback(request_callback::function f) {
  callbacks = tool::handle<request_callback>(new request_callback(std::move(f), callbacks));
}

bool request::run_callbacks() {
  tool::handle<request_callback> chain = std::move(callbacks);
  for (request_callback* c = chain.ptr(); c; c = c->next.ptr()) {
    if (c->call && c->call(this)) {
      handled = 1;
      return true;
    }
  }
  return false;
}

void request::add_requester(view* v, element* e) {
  if (requesters.index_of(e) >= 0) return;
  requesters.push(e);
  if (v) v->on_request_issued(e, this);
}

tool::string request::get_effective_url() const {
  if (real_url.is_empty() || real_url == url) return url;
  tool::chars target = real_url;
  if (int64_t hash = target.index_of('#'); hash >= 0) target = target.head(size_t(hash));
  tool::string out(target);
  tool::chars asked = url;
  if (int64_t hash = asked.index_of('#'); hash >= 0) out += asked.sub(size_t(hash));
  return out;
}

void request::add_progress_callback(progress_callback f) {
  tool::auto_lock guard(data_lock_);
  progress_callbacks.insert(0, std::move(f));
}

tool::bytes request::data_bytes() const {
  if (mapped.data) return tool::bytes(mapped.data, mapped.size);
  return data.to_slice();
}

}  // namespace html
