// The request pump that every view is: the requests it has issued that are not yet complete,
// and the network loader that serves them. Loaders end requests on their own threads; the
// completion comes back through the pump's call, on the view's thread.
#pragma once

#include <functional>

#include "html/markup/inet_client.h"
#include "tool/containers/array.h"
#include "tool/lock.h"
#include "tool/weak.h"

namespace html {

class request;
class view;

class pump {
public:
  pump() = default;
  pump(const pump&) = delete;
  pump& operator=(const pump&) = delete;
  // Aborts what is still pending.
  virtual ~pump();

  // Runs the function on the view's thread from its posted work, later, whatever the calling
  // thread; with wait set, waits for it up to 20 seconds (on the view's own thread that wait
  // can only end by the limit).
  virtual void call(std::function<void()> f, bool wait) = 0;
  // The completion of a request, on the view's thread.
  virtual bool on_request_done(request* r) = 0;

  // Hands a request to the view's network loader, made on first use as engine option 18
  // chooses and kept whatever the option says later. Without a loader the request fails
  // with -1.
  void send_network_request(request* r);
  // Aborts every pending request that is still alive, then accepts no new ones, lets the
  // loader go and empties the list. Unloading a document accepts requests again afterwards.
  void abort_pending_requests();

  // New requests are listed (and a loader made) only while this is set.
  bool accepting = true;
  // Guards pending_requests, accepting and loader.
  tool::mutex pending_lock;
  // Weak: a request that nobody holds any more leaves an empty slot for the next one.
  tool::array<tool::weak_handle<request>> pending_requests;
  tool::handle<inet_client> loader;
};

}  // namespace html
