// The last source a view serves from: the local schemes ("trovex" built-in resources, "res",
// "data", "home" and files). Every request that reaches it is answered.
#pragma once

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

}  // namespace html
