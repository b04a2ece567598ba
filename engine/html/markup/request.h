// One resource request: the URL and the kind of data wanted, the headers, the data once it
// arrives, the completion state and the callbacks that run when it completes. A view issues it
// and delivers its completion on its own thread; loaders fill it on theirs.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "tool/containers/array.h"
#include "tool/containers/dictionary.h"
#include "tool/os/mapped_file.h"
#include "tool/resource.h"
#include "tool/text/string.h"
#include "tool/weak.h"

namespace html {

class element;
class request;
class view;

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

  request(tool::chars url, int32_t kind);
  ~request() override;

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
  bool is_done() const { return done.load() == 1; }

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
  tool::dictionary<tool::string, tool::string> request_headers;
  tool::dictionary<tool::string, tool::string> response_headers;
  tool::array<uint8_t> data;
  tool::mm_file mapped;
  tool::string content_type;
  tool::string charset;
  // Carried for style sheets: the owner key of their rules and their media text.
  tool::string owner_key;
  tool::string media;
  std::atomic<uint32_t> done{0};
  bool ok = false;
  int32_t status = 0;
  uint32_t redirect_count = 0;
  tool::string proxy_host;
  int32_t proxy_port = not_set;
  // The view that issued the request, the element that wants the data and the one that
  // started the request.
  tool::weak_handle<view> issuing_view;
  tool::weak_handle<element> requester;
  tool::weak_handle<element> initiator;
  tool::handle<request_callback> callbacks;
  tool::array<tool::handle<request_callback>> progress_callbacks;
  std::atomic<uint32_t> progress_posted{0};
  // 255 until a callback or the host consumed the completion, then 1.
  int32_t handled = 255;
  // The issuer waits for the completion.
  bool sync = false;
  // Every element that asked for this request; no references are held.
  tool::array<element*> requesters;
  // 255 not set; the host will supply the data (1).
  int32_t no_cache = 255;
  int32_t host_delay = 255;
};

}  // namespace html
