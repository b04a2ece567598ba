// The three ways a request ends (finish, fail, abort) and the bytes that arrive before.
// Loaders call them on their own threads; the completion itself is delivered on the view's
// thread, posted through the view's pump while the view still lives.
#include "html/markup/request.h"
#include "html/view/view.h"
#include "tool/async/entity.h"

namespace html {

bool request::claim_completion() {
  tool::auto_lock guard(data_lock_);
  uint32_t idle = 0;
  return done.compare_exchange_strong(idle, completing);
}

void request::complete(int32_t final_status, bool good) {
  if (!claim_completion()) return;
  status = final_status;
  ok = good;
  decode_content();
  done.store(1, std::memory_order_release);
  post_completion();
}

void request::finish(int32_t final_status) { complete(final_status, final_status >= 200 && final_status < 300); }

void request::fail(int32_t code) { complete(code, false); }

void request::abort() {
  if (is_set(handled)) return;
  if (claim_completion()) {
    status = 0;
    ok = false;
    done.store(1, std::memory_order_release);
    post_completion();
  } else if (delivered && is_done()) {
    // Nobody took the delivered completion: it is delivered again, as aborted.
    status = 0;
    ok = false;
    post_completion();
  }
  tool::handle<tool::async::entity> operation = pending_operation.lock();
  if (operation) operation->shutdown();
}

void request::post_completion() {
  tool::handle<request> self(this);
  tool::weak_handle<view> target = notify_view;
  notify_view.with_target([&](view* v) {
    v->call(
        [self, target] {
          if (view* alive = target.ptr()) alive->on_request_done(self.ptr());
        },
        false);
  });
}

void request::append_data(tool::bytes b) {
  size_t received;
  bool report;
  {
    tool::auto_lock guard(data_lock_);
    // Bytes after the end (an abort came first) change nothing.
    if (done.load() != 0) return;
    mapped.close();
    data.append(b);
    received = data.length();
    report = !progress_callbacks.is_empty();
  }
  notify_view.with_target([&](view* v) {
    if (progress_posted.exchange(1) != 0) return;
    // Without callbacks the flag stays set: the request never reports progress.
    if (report) post_progress(v, received);
  });
}

void request::post_progress(view* v, size_t received) {
  tool::handle<request> self(this);
  size_t expected = expected_length < 0 ? 0 : size_t(expected_length);
  v->call(
      [self, received, expected] {
        for (size_t i = 0; i < self->progress_callbacks.length(); ++i) self->progress_callbacks[i](self.ptr(), received, expected);
        self->progress_posted.store(0);
      },
      false);
}

void request::append_body(tool::bytes b) {
  mapped.close();
  data.append(b);
}

}  // namespace html
