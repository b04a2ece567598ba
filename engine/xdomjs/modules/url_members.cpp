// The URL prototype's members in their order. Each takes its URL from this (get_xurl): a URL
// object's own, or a string parsed for the call. Parts are read without copying where the
// record holds them whole; marked parts ("#", "?", ":") are joined on the stack.
#include "xdomjs/modules/url_members.h"

#include <cstring>
#include <initializer_list>
#include <iterator>

#include "tool/text/int_text.h"
#include "tool/text/text_ops.h"
#include "tool/url/mime_types.h"
#include "xdomjs/modules/url_object.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs {
namespace {

using tool::chars;

JSValue url_text_to_js(JSContext* ctx, chars text) { return JS_NewStringLen(ctx, text.start, text.length); }

// The texts joined, on the stack unless they are long.
JSValue url_joined(JSContext* ctx, std::initializer_list<chars> texts) {
  char buffer[256];
  size_t n = 0;
  for (chars t : texts) n += t.length;
  if (n > sizeof buffer) {
    tool::string long_text;
    for (chars t : texts) long_text += t;
    return url_text_to_js(ctx, long_text);
  }
  char* p = buffer;
  for (chars t : texts)
    if (!t.empty()) p = static_cast<char*>(std::memcpy(p, t.start, t.length)) + t.length;
  return JS_NewStringLen(ctx, buffer, n);
}

// A part with its marker, or the empty string when the URL has none.
JSValue url_marked(JSContext* ctx, chars part, chars before, chars after) {
  return part.empty() ? url_text_to_js(ctx, part) : url_joined(ctx, {before, part, after});
}

JSValue composed(JSContext* ctx, const xurl& u) { return url_text_to_js(ctx, u.compose()); }
// A host holding ':' (IPv6) is written in its brackets; a port that is not the scheme's
// default follows.
JSValue host(JSContext* ctx, const xurl& u) {
  if (u.host.to_slice().contains(':')) return url_text_to_js(ctx, u.host_and_port());
  if (u.port == u.default_port) return url_text_to_js(ctx, u.host);
  return url_joined(ctx, {u.host, chars(":"), tool::int_text<char>(u.port)});
}
JSValue hostname(JSContext* ctx, const xurl& u) { return url_text_to_js(ctx, u.host); }
JSValue href(JSContext* ctx, const xurl& u) { return url_text_to_js(ctx, u.href); }
JSValue origin(JSContext* ctx, const xurl& u) { return url_text_to_js(ctx, u.origin()); }
JSValue hash(JSContext* ctx, const xurl& u) { return url_marked(ctx, u.anchor, chars("#"), chars()); }
JSValue password(JSContext* ctx, const xurl& u) { return url_text_to_js(ctx, u.password); }
JSValue username(JSContext* ctx, const xurl& u) { return url_text_to_js(ctx, u.user); }
JSValue pathname(JSContext* ctx, const xurl& u) { return url_text_to_js(ctx, u.path); }
JSValue filename(JSContext* ctx, const xurl& u) { return url_text_to_js(ctx, u.filename()); }
JSValue dir(JSContext* ctx, const xurl& u) { return url_text_to_js(ctx, u.dir()); }
JSValue extension(JSContext* ctx, const xurl& u) { return url_text_to_js(ctx, u.extension()); }
JSValue port(JSContext* ctx, const xurl& u) { return JS_NewInt32(ctx, u.port); }
JSValue protocol(JSContext* ctx, const xurl& u) { return url_marked(ctx, u.scheme, chars(), chars(":")); }
JSValue search(JSContext* ctx, const xurl& u) { return url_marked(ctx, u.query, chars("?"), chars()); }
JSValue search_params(JSContext* ctx, const xurl& u) { return u.search_params(ctx); }
JSValue guess_mime_type(JSContext* ctx, const xurl& u) {
  tool::string ext = u.extension();
  return url_text_to_js(ctx, ext.is_empty() ? chars() : tool::mime_type_by_extension(ext));
}

// A setter's text without the marker in front of it ("#", "?").
chars without_leading(chars text, char marker) { return !text.empty() && text[0] == marker ? text.sub(1) : text; }

void set_hash(xurl& u, chars text) { u.anchor = without_leading(text, '#'); }
void set_search(xurl& u, chars text) { u.query = without_leading(text, '?'); }
void set_pathname(xurl& u, chars text) {
  u.path = text.empty() || text[0] == '/' ? tool::string(text) : tool::string("/") + text;
}
// The record keeps schemes in lower case with their default port, and a port that was the old
// scheme's default follows to the new one's.
void set_protocol(xurl& u, chars text) {
  if (!text.empty() && text.last() == ':') --text.length;
  bool default_port = u.port == u.default_port;
  u.scheme = tool::to_lower(tool::string(text));
  u.default_port = tool::url::scheme_port(u.scheme);
  if (default_port) u.port = u.default_port;
}

template <JSValue (*F)(JSContext*, const xurl&)>
JSValue url_getter(JSContext* ctx, JSValueConst self) {
  return binding_call(ctx, [&] {
    tool::handle<xurl> temporary;
    return F(ctx, get_xurl(ctx, self, temporary));
  });
}

template <JSValue (*F)(JSContext*, const xurl&)>
JSValue url_method(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  return url_getter<F>(ctx, self);
}

// The value is taken as UTF-8 text.
template <void (*F)(xurl&, chars)>
JSValue url_setter(JSContext* ctx, JSValueConst self, JSValueConst value) {
  return binding_call(ctx, [&] {
    tool::handle<xurl> temporary;
    xurl& u = get_xurl(ctx, self, temporary);
    F(u, js_utf8(ctx, value).get());
    return JS_UNDEFINED;
  });
}

const JSCFunctionListEntry url_prototype_entries[] = {
    entry::getter("[Symbol.toStringTag]", url_getter<composed>),
    entry::method("toString", 0, url_method<composed>),
    entry::getter("host", url_getter<host>),
    entry::getter("hostname", url_getter<hostname>),
    entry::getter("href", url_getter<href>),
    entry::getter("origin", url_getter<origin>),
    entry::getter_setter("hash", url_getter<hash>, url_setter<set_hash>),
    entry::getter("password", url_getter<password>),
    entry::getter("username", url_getter<username>),
    entry::getter_setter("pathname", url_getter<pathname>, url_setter<set_pathname>),
    entry::getter("filename", url_getter<filename>),
    entry::getter("dir", url_getter<dir>),
    entry::getter("extension", url_getter<extension>),
    entry::getter("port", url_getter<port>),
    entry::getter_setter("protocol", url_getter<protocol>, url_setter<set_protocol>),
    entry::getter_setter("search", url_getter<search>, url_setter<set_search>),
    entry::getter("searchParams", url_getter<search_params>),
    entry::method("guessMimeType", 0, url_method<guess_mime_type>),
};

}  // namespace

std::span<const JSCFunctionListEntry> url_members() { return url_prototype_entries; }

}  // namespace qjs
