// Requests a host issues for an element: a resource whose data reaches the element's
// behaviors when it arrives, and an HTTP GET or POST with parameters. The view's asynchronous
// loading serves them; the entry does not wait for the data.
#include "api/element_event_entries.h"

#include "api/entry_frame.h"
#include "html/markup/request.h"
#include "tool/text/string_convert.h"

namespace engine_api {

namespace {

using parameter_list = tool::array<std::pair<tool::ustring, tool::ustring>>;

// Runs while the work's captures are built, before the entry is called with its null test, so a
// null url passes through here too.
tool::string narrow_url(const trovex_wchar* url) {
  tool::string out;
  tool::wide_to_ansi(out, wide_text(url));
  return out;
}

// Copies names and values into strings the list owns, because the work that uses them runs on the
// view's thread. Null params give an empty list whatever the count says.
parameter_list copy_parameters(const trovex_http_param* params, uint32_t count) {
  parameter_list out;
  if (!params) return out;
  for (uint32_t i = 0; i < count; ++i)
    out.push({tool::ustring(wide_text(params[i].name)), tool::ustring(wide_text(params[i].value))});
  return out;
}

tool::handle<html::request> request_for(html::element* requester, const tool::string& url, uint32_t data_kind) {
  tool::handle<html::request> r(new html::request(url.to_slice(), int32_t(data_kind)));
  r->requester = requester;
  return r;
}

// This test and reports_acceptance lean on the order of the constants: TROVEX_HTTP_POST_REPORTED
// must stay the highest, and the reporting types must come after the plain ones.
bool is_known_type(uint32_t type) { return type <= TROVEX_HTTP_POST_REPORTED; }
bool is_post(uint32_t type) { return type == TROVEX_HTTP_POST || type == TROVEX_HTTP_POST_REPORTED; }
bool reports_acceptance(uint32_t type) { return type >= TROVEX_HTTP_GET_REPORTED; }

// The view refused the request when it ended at once without success.
bool refused(const html::request& r) { return r.is_done() && !r.ok; }

}  // namespace

int32_t element_fetch_resource(trovex_handle element, const trovex_wchar* url, uint32_t data_kind,
                               trovex_handle initiator) {
  // The initiator is optional: a handle that does not resolve leaves `from` empty, and the request
  // goes out with a null initiator instead of failing. The capture holds the element until the
  // work runs.
  tool::handle<html::element> from = resolve_element(initiator);
  return element_view_entry(element, url != nullptr, arguments_test::after_handle, not_shown,
                            [u = narrow_url(url), data_kind, from](html::element* e, html::view* v) {
                              tool::handle<html::request> r = request_for(e, u, data_kind);
                              r->initiator = from.ptr();
                              v->load_request_async(r.ptr());
                              // A request the view refuses still answers ok here; only
                              // element_send_http can report a refusal.
                              return int32_t(ok);
                            });
}

int32_t element_send_http(trovex_handle element, const trovex_wchar* url, uint32_t data_kind, uint32_t request_type,
                          const trovex_http_param* params, uint32_t count) {
  return element_view_entry(element, url != nullptr, arguments_test::after_handle, not_shown,
                            [u = narrow_url(url), data_kind, request_type, list = copy_parameters(params, count)](
                                html::element* e, html::view* v) {
                              // Tested before the request is made, so an unknown type loads
                              // nothing.
                              if (!is_known_type(request_type)) return int32_t(invalid_argument);
                              tool::handle<html::request> r = request_for(e, u, data_kind);
                              r->method = is_post(request_type) ? "POST" : "GET";
                              r->parameters = list;
                              v->load_request_async(r.ptr());
                              // `r` still holds the request, so its state can be read after the
                              // load call. A request refused at once gives failed for a reporting
                              // type and ok for a plain one; a request still loading gives ok for
                              // both.
                              return reports_acceptance(request_type) && refused(*r) ? int32_t(failed) : int32_t(ok);
                            });
}

}  // namespace engine_api
