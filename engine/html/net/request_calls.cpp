// The loaders' calls on a request, over the request's own operations.
#include "html/net/request_calls.h"

#include "html/markup/user_agent.h"
#include "html/view/view.h"

namespace http {

bool accept_content_type(html::request& r, tool::chars text) { return r.accept_content_type(text); }

tool::string user_agent() { return html::user_agent(); }

tool::url request_target(const html::request& r) { return r.parse_target_url(); }

void prepare_for_send(html::request& r) { r.prepare_for_send(); }

bool compose_headers(html::request& r, tool::string& out) { return r.compose_headers(out); }

void remove_request_header(html::request& r, tool::chars name) { r.request_headers.remove(name); }

void append_data(html::request& r, tool::bytes data) { r.append_data(data); }

void finish(html::request& r, int32_t status) { r.finish(status); }

void finish_decoded(html::request& r, int32_t status) { r.finish_decoded(status); }

void fail(html::request& r, int32_t code) { r.fail(code); }

// A request made without a view is wanted by whoever holds it.
bool is_wanted(const html::request& r) { return !r.notify_view.get_proxy() || r.notify_view; }

}  // namespace http
