// The native side of the script class "URL": the counted URL record a URL object holds, the
// class's id and record in each runtime, and the ways between the two (wrapping a record,
// finding the record of a member's this).
#pragma once

#include "quickjs.h"
#include "tool/memory.h"
#include "tool/resource.h"
#include "tool/url/url.h"

namespace qjs {

// A tool::url with a reference count; a URL object holds one reference to its own. Scripts make
// and drop them by the thousand, so they come from the engine's small blocks.
class xurl : public tool::resource, public tool::url, public tool::memory::pooled_object {
public:
  xurl() = default;
  explicit xurl(const tool::url& u);

  // Parses the text into the record. A '#' that the foundation's parser leaves in the query
  // starts the fragment here, as it does in every URL a script compares against.
  void assign(tool::chars text);
  // The query's parameters as a new plain object: name to decoded value, a later duplicate
  // name replacing the earlier value.
  JSValue search_params(JSContext* ctx) const;

private:
  void take_fragment_from_query();
};

// The class id (taken once per process) and the class record in the context's runtime.
JSClassID url_class_id();
void register_url_runtime_class(JSRuntime* rt);

// A new URL object over the record (holding a reference of it), with the class's prototype of
// the context, or new_target's "prototype" when given; null for no record.
JSValue url_to_js(JSContext* ctx, xurl* u, JSValueConst new_target = JS_UNDEFINED);
// The record of a URL object; null for any other value.
xurl* url_of(JSValueConst v);
// A string's URL, parsed into temporary, which keeps it for the call; om::type_error "URL was
// deleted" for a value that is no string.
xurl& parsed_for_call(JSContext* ctx, JSValueConst v, tool::handle<xurl>& temporary);
// The URL a member works on: a URL object's own, or a string's parsed for the call (so a setter
// changes the temporary alone).
inline xurl& get_xurl(JSContext* ctx, JSValueConst v, tool::handle<xurl>& temporary) {
  if (xurl* u = url_of(v)) return *u;
  return parsed_for_call(ctx, v, temporary);
}

}  // namespace qjs
