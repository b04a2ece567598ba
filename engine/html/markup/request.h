// One resource request: the URL and the kind of data wanted, the headers, the data once it
// arrives, the completion state and the callbacks that run when it completes. A view issues it
// and delivers its completion on its own thread; loaders fill it on theirs.
//
// Completion is elected: finish, fail and abort race for the done flag, and only the one that
// takes it writes the status and posts the completion; the others leave the request alone.
// Bytes that a loader appends after that are dropped, and the fields a loader changes through
// update_while_pending stay as they are, so callbacks read a request nobody changes.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include "tool/containers/array.h"
#include "tool/containers/dictionary.h"
#include "tool/lock.h"
#include "tool/os/mapped_file.h"
#include "tool/resource.h"
#include "tool/text/string.h"
#include "tool/url/url.h"
#include "tool/weak.h"

namespace tool::async {
class entity;
}  // namespace tool::async

namespace html {

class element;
class request;
class view;

// A header name: looked up and compared without regard to ASCII case; an entry keeps the
// spelling it was first stored with.
struct header_name {
  tool::string text;
  header_name() = default;
  header_name(tool::string s) : text(std::move(s)) {}
  header_name(const char* s) : text(s) {}
  header_name(tool::chars s) : text(s) {}
  bool operator==(const header_name& o) const;
  operator tool::chars() const { return text.to_slice(); }
};
// The ELF hash of the name with ASCII letters lower-cased.
uint32_t hash_of(const header_name& n);
// Headers in the order they were first set; setting a name again replaces its value.
using header_map = tool::dictionary<header_name, tool::string>;

// One completion callback, in a chain whose head is the newest.
class request_callback : public tool::resource {
public:
  using function = std::function<bool(request*)>;
  request_callback(function f, tool::handle<request_callback> older) : call(std::move(f)), next(std::move(older)) {}
  function call;
  tool::handle<request_callback> next;
};

class request : public tool::resource, public tool::weakable {
public:
  enum data_kind : int32_t {
    document_data = 0,
    image_data = 1,
    style_sheet_data = 2,
    cursor_data = 3,
    script_data = 4,
    raw_data = 5,
    font_data = 6,
    sound_data = 7,
  };
  static constexpr uint32_t live_signature = 0xAFEDAFED;
  static constexpr int32_t not_set = INT32_MIN;
  // The tristates handled, consumed and host_delay start unset.
  static constexpr int32_t unset = 255;
  static constexpr bool is_set(int32_t tristate) { return tristate != unset && tristate != 0 && tristate != -1; }
  // The done flag while the elected completion is being written.
  static constexpr uint32_t completing = 2;

  request(tool::chars url, int32_t kind);
  ~request() override;
  // Cuts the weak handles off first: the view's pending list reads them on the view's thread
  // while a loader may drop the last reference on its own.
  void before_final_release() override { weakable::destroy(); }

  // Callbacks run newest first; the first that answers true consumes the completion.
  void add_callback(request_callback::function f);
  // Takes the whole chain out and runs it once; true when a callback consumed the completion.
  // Callbacks added meanwhile wait for a later completion.
  bool run_callbacks();
  // Records an element that wants the data (a null element too), once, telling the view.
  void add_requester(view* v, element* e);
  // The final URL when a redirect changed it, with the requested URL's fragment; else the URL.
  tool::string get_effective_url() const;
  // The body: the mapped file's bytes when one is mapped, else the byte buffer.
  tool::bytes data_bytes() const;
  bool is_done() const { return done.load(std::memory_order_acquire) == 1; }

  // Progress: (request, bytes received, bytes expected or 0), on the view's thread; the newest
  // callback runs first.
  using progress_callback = std::function<void(request*, size_t, size_t)>;
  void add_progress_callback(progress_callback f);

  // Serving (request_pending.cpp, content_type.cpp). Lists the request on the view's pump
  // unless it has a live view already.
  void attach_view(view* v);
  // Leaves the pending list of its view.
  void detach_from_view();
  // The requester turns busy and incomplete, and its document (else the view's) counts the
  // request among its pending style sheets (kind 2) and resources (kinds 1 to 3).
  void mark_pending(view* v);
  // Stores the response's content type and its charset; whether the kind takes that type.
  bool accept_content_type(tool::chars type);

  // Completion (request_completion.cpp). finish, fail and append_data come from any thread,
  // abort from the view's; the completion runs on the view's thread.
  // ok when 200 <= status < 300; the body is decoded by its Content-Encoding.
  void finish(int32_t status);
  void fail(int32_t code);
  // Nothing once a completion was consumed. Else status 0 and a completion, unless another
  // completion is on its way; a delivered one that nobody consumed is delivered again. The
  // pending operation is stopped either way.
  void abort();
  // Appends arrived bytes and reports progress (at most one notification in flight).
  void append_data(tool::bytes b);
  // Appends to the body being built, without reporting.
  void append_body(tool::bytes b);
  // Runs the change under the data lock unless a completion has claimed the request, and
  // tells whether it ran. A loader on another thread changes the request's fields through it,
  // so that nothing changes under the callbacks of an abort that came first.
  template <class Change>
  bool update_while_pending(Change&& change) {
    tool::auto_lock guard(data_lock_);
    if (done.load() != 0) return false;
    change();
    return true;
  }
  // Decodes a gzip or deflate body in place (content_decoding.cpp): only a stream that ends
  // within the largest response size, and never one the loader's transport decoded already;
  // otherwise body and header stay as they came.
  void decode_content();

  // Sending (request_sending.cpp). The parameters as application/x-www-form-urlencoded text.
  tool::string encode_params() const;
  // The effective URL, with the parameters added to the query of a GET.
  tool::url parse_target_url() const;
  // The default headers and the body.
  void prepare_for_send();
  // The request headers as "name: value\r\n" lines. A header that cannot be sent (a name that
  // is not an HTTP token; CR, LF or NUL in the name or the value) fails the request with
  // ERROR_HTTP_INVALID_HEADER, and the answer is false: the loader sends nothing.
  bool compose_headers(tool::string& out);

  uint32_t signature = live_signature;
  // The view whose thread receives the completion.
  tool::weak_handle<view> notify_view;
  tool::string url;
  tool::string real_url;
  // Set by the loaders from the response, not set until then.
  int32_t expected_length = not_set;
  int32_t kind;
  tool::string method = "GET";
  // Name and value pairs sent as a query or a form body.
  tool::array<std::pair<tool::ustring, tool::ustring>> parameters;
  uint32_t created;
  header_map request_headers;
  header_map response_headers;
  tool::array<uint8_t> data;
  tool::mm_file mapped;
  tool::string content_type;
  tool::string charset;
  // Carried for style sheets: the owner key of their rules and their media text.
  tool::string owner_key;
  tool::string media;
  // The loader's transport decoded the body already; its Content-Encoding header stays as it
  // came, naming nothing left to undo.
  bool decoded = false;
  // The thread whose event loop does all of the loader's work (the engine's own client); none
  // for a loader that works on other threads. A wait on that thread would never see it end.
  std::thread::id loader_thread;
  // 0 pending, completing while the elected completion is written, 1 complete.
  std::atomic<uint32_t> done{0};
  bool ok = false;
  int32_t status = 0;
  uint32_t redirect_count = 0;
  tool::string proxy_host;
  int32_t proxy_port = not_set;
  // The view that issued the request, the element that wants the data and the one that
  // started the request. Their documents judge what the request may reach.
  tool::weak_handle<view> issuing_view;
  tool::weak_handle<element> requester;
  tool::weak_handle<element> initiator;
  // The host application asked (through the function table or a window of its own): no
  // document judges it. A document request that names no live element and not the host is
  // judged as a remote document's.
  bool asked_by_host = false;
  // Made by markup read from outside this machine (a remote page's include, a remote page
  // read into an element): judged as a remote document's, whatever its requester's document.
  bool from_remote_source = false;
  // Serving judged it as a remote document's: the document it loads is remote too.
  bool judged_remote = false;
  // The loader's task or connection, which an abort stops.
  tool::weak_handle<tool::async::entity> pending_operation;
  tool::handle<request_callback> callbacks;
  tool::array<progress_callback> progress_callbacks;
  std::atomic<uint32_t> progress_posted{0};
  // Raised the document's pending counts when issued; only such a request counts them down, so
  // one answered at once cannot announce a document whose other resources are on their way.
  bool counted_pending = false;
  // Unset until a callback or the host consumed the completion, then 1.
  int32_t handled = unset;
  // Unset until the data was inserted into a requesting element, then 1.
  int32_t consumed = unset;
  // A completion reached the view's thread.
  bool delivered = false;
  // The issuer waits for the completion.
  bool sync = false;
  // Every element that asked for this request; no references are held.
  tool::array<element*> requesters;
  int32_t no_cache = unset;
  // Set (1) while the host will supply the data later.
  int32_t host_delay = unset;

private:
  // Takes the done flag for the caller: false when another completion has it.
  bool claim_completion();
  void complete(int32_t final_status, bool good);
  // Posts the delivery of the completion to the view's thread, when the view lives.
  void post_completion();
  void post_progress(view* v, size_t received);

  // Guards data against a loader's appends once the completion is claimed, and the
  // progress callbacks that a loader looks at.
  tool::mutex data_lock_;
};

}  // namespace html
