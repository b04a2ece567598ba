// A network loader: it fetches the requests that a view hands it and ends each with
// html::request::finish or fail, on whatever thread it works on; the request posts its
// completion back to the view's thread. A view makes its loader on first use and keeps it.
#pragma once

#include <cstdint>

#include "tool/resource.h"

namespace html {

class pump;
class request;

class inet_client : public tool::resource {
public:
  // Starts fetching the request's effective URL and returns at once. The request is listed
  // on the pump's view already; a loader that starts a task or a connection for it names it
  // the request's pending_operation, so that an abort can stop it.
  virtual void send(pump* p, request* r) = 0;

  tool::chars get_type_name() const override { return tool::chars("html.inet_client"); }
};

// The loader that engine option 18 chooses for a view: 0 the system HTTP loader, any other
// value the engine's own client. Null when the chosen loader cannot start (its requests then
// fail with -1).
tool::handle<inet_client> make_network_loader(uint64_t choice);

}  // namespace html
