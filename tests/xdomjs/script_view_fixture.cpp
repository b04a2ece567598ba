/*
 * Serves a test view's requests from memory or disk, keeps its debug output as text, and builds a
 * parsed page with a script context around such a view. A request goes through serve_request to
 * read_source, which fills in the body before the call returns. The page constructor parses first
 * and makes the context afterwards, so the markup's script elements wait for run_scripts; eval
 * then reads back what they left.
 */
#include "script_view_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "html/markup/istream.h"
#include "html/markup/name_registries.h"
#include "html/markup/tags.h"
#include "html/markup/tree_builder.h"
#include "tool/text/text_ops.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/value_conversion.h"

namespace script_test {

void recording_sink::output(int source, int severity, tool::wchars text) {
  tool::string utf8 = tool::to_utf8_bom(text, false);
  lines.push_back({source, severity, std::string(utf8.c_str(), utf8.length())});
}

// Texts are joined without separators, so a search can match across two neighbouring entries.
std::string recording_sink::all() const {
  std::string out;
  for (const debug_line& l : lines) out += l.text;
  return out;
}

serving_view::serving_view() : sink(new recording_sink()) { host_debug_sink = sink; }

bool serving_view::read_source(const std::string& url, std::string& out) const {
  if (auto found = sources.find(url); found != sources.end()) {
    out = found->second;
    return true;
  }
  for (const auto& [prefix, folder] : folders) {
    if (url.compare(0, prefix.size(), prefix) != 0) continue;
    std::ifstream file(folder + "/" + url.substr(prefix.size()), std::ios::binary);
    if (!file) return false;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    out = bytes.str();
    return true;
  }
  return false;
}

// The URL is recorded before the lookup, so served lists misses too. A miss still returns true
// with done set; only ok tells it apart.
bool serving_view::serve_request(html::request* r) {
  std::string url(r->url.c_str(), r->url.length());
  served.push_back(url);
  std::string body;
  bool found = read_source(url, body);
  if (found) r->data.assign(tool::bytes(reinterpret_cast<const uint8_t*>(body.data()), body.size()));
  r->ok = found;
  r->done = 1;
  return true;
}

scripted_page::scripted_page(const std::string& markup, const char* url, serving_view* host)
    : url(url), view(host ? host : new serving_view()) {
  html::init_name_registries(true);
  view->init_media_vars();
  tool::string narrow(url);
  doc = new html::document(tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(url), narrow.length())),
                           html::tag::id_html);
  doc->attach_view(view.ptr());
  view->shown = doc.ptr();
  html::istream in(tool::bytes(reinterpret_cast<const uint8_t*>(markup.data()), markup.size()), url, false);
  html::parse_document(view.ptr(), in, doc.ptr());
  ctx = new qjs::context(view.ptr(), doc.ptr());
  held = ctx;
  doc->script_context.assign(ctx->engine_context());
}

scripted_page::~scripted_page() {
  // Disposal breaks the pairs of nodes and their script objects; the context's own nodes go
  // with it.
  doc->dispose_node(view.ptr());
  doc->script_context.release();
  view->shown = nullptr;
}

std::string scripted_page::eval(const char* source) {
  JSValue result = ctx->eval_script(tool::chars(source), url.c_str());
  // A throw becomes the result: taking the exception clears it from the context, and its text is
  // returned like a value's.
  if (JS_IsException(result)) result = JS_GetException(js());
  tool::string text = qjs::js_to_string(js(), result);
  JS_FreeValue(js(), result);
  return std::string(text.c_str(), text.length());
}

namespace {

void collect_scripts(html::element* e, std::vector<html::element*>& out) {
  if (e->tag_id() == html::tag::id_script) out.push_back(e);
  for (const html::node_handle& child : e->children)
    if (child->is_element()) collect_scripts(static_cast<html::element*>(child.ptr()), out);
}

}  // namespace

void scripted_page::run_scripts() {
  // Collected before the first one runs, so elements that scripts insert meanwhile are not picked
  // up by this pass.
  std::vector<html::element*> scripts;
  collect_scripts(doc.ptr(), scripts);
  for (html::element* e : scripts) ctx->run_script_element(e);
}

void expect_evals(scripted_page& page, std::initializer_list<eval_case> cases) {
  for (const eval_case& c : cases) EXPECT_EQ(page.eval(c.source), c.expected) << c.source;
}

}  // namespace script_test
