// The last source a view serves from: the local schemes ("trovex" built-in resources, "res",
// "data", "home" and files). Every request that reaches it is answered.
#pragma once

#include <cstdint>

#include "tool/text/slice.h"

namespace tool {
class url;
}  // namespace tool

namespace html {

class request;
class view;

// Serves the request for the URL (after the document's aliases) from the local schemes; the
// request is done from here on. Answers true.
bool serve_local_request(view* v, request* r, tool::chars url_text, const tool::url& u);

// Completes the request at once as a failure with the status, so that its callbacks and any
// waiting loader learn of it. Answers true (served).
bool answer_failed(view* v, request* r, int32_t status);

}  // namespace html
