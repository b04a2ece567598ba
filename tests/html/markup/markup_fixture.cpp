/*
 * Builds the documents and answers the requests that the markup tests work on. Both parse
 * functions go through one helper, which fills the name registries, creates an HTML or SVG
 * document, attaches the view if there is one, runs the tree builder over the bytes and then
 * checks the tree. Requests made on a serving view are completed inside the call, from its table.
 */
#include "markup_fixture.h"

#include <gtest/gtest.h>

#include "html/dom/dom_fixture.h"
#include "html/dom/svg_document.h"
#include "html/dom/tree_invariants.h"
#include "html/markup/istream.h"
#include "html/markup/name_registries.h"
#include "html/markup/request.h"
#include "html/markup/tags.h"
#include "html/markup/tree_builder.h"

namespace markup_test {

bool serving_view::serve_request(html::request* r) {
  std::string url(r->url.c_str(), r->url.length());
  served.push_back(url);
  requesters.push_back(r->requester.ptr());
  auto found = sources.find(url);
  if (found != sources.end())
    r->data.assign(tool::bytes(reinterpret_cast<const uint8_t*>(found->second.data()), found->second.size()));
  // Answered as a file is: found, or failed.
  r->ok = found != sources.end();
  // Set on a miss too, so an unknown URL ends as a finished request with ok false instead of one
  // still pending.
  r->done = 1;
  return true;
}

namespace {

parsed parse_checked(const std::string& bytes, html::view* v, const char* url, bool svg, bool dump) {
  html::init_name_registries(true);
  tool::ustring wide = dom_test::utf16(url);
  parsed out;
  out.doc = svg ? new html::svg_document(wide, html::tag::id_svg) : new html::document(wide, html::tag::id_html);
  if (v) out.doc->attach_view(v);
  html::istream in(tool::bytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), url, false);
  out.has_root_tag = html::parse_document(v, in, out.doc.ptr()).has_root_tag;
  if (dump) out.tree = dom_test::describe_children(out.doc.ptr());
  // A non-fatal check: an unsound tree fails the test, but the caller still gets the document and
  // its dump.
  EXPECT_TRUE(dom_test::tree_is_sound(out.doc.ptr()));
  return out;
}

}  // namespace

parsed parse_markup(const std::string& bytes, html::view* v, const char* url, bool svg) {
  return parse_checked(bytes, v, url, svg, true);
}

parsed parse_large_markup(const std::string& bytes, html::view* v, const char* url) {
  return parse_checked(bytes, v, url, false, false);
}

}  // namespace markup_test
