// Test support for the markup readers: capturing what they report on the debug channel, a view
// that serves requests from a table, and parsing markup bytes into a document.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "html/dom/document.h"
#include "html/view/view.h"
#include "tool/debug_output.h"

namespace markup_test {

// Collects the diagnostics as "source severity: text" while it lives, in place of the channel's
// previous callback: the first `keep` of them, the others only counted; with keep 0 the channel
// is silenced instead.
class debug_capture {
public:
  explicit debug_capture(size_t keep = SIZE_MAX) : keep_(keep), saved_(tool::get_debug_output()) {
    tool::set_debug_output(keep ? &record : nullptr, this);
  }
  ~debug_capture() { tool::set_debug_output(saved_.callback, saved_.parameter); }
  debug_capture(const debug_capture&) = delete;
  debug_capture& operator=(const debug_capture&) = delete;

  std::vector<std::string> lines;
  size_t count = 0;

private:
  static void record(void* self, unsigned source, unsigned severity, const char16_t* text, unsigned length) {
    auto* capture = static_cast<debug_capture*>(self);
    if (++capture->count > capture->keep_) return;
    std::string line = std::to_string(source) + " " + std::to_string(severity) + ": ";
    for (unsigned i = 0; i < length; ++i) line += text[i] < 0x80 ? char(text[i]) : '?';
    capture->lines.push_back(line);
  }
  size_t keep_;
  tool::debug_output saved_;
};

// A view that answers every request at once from its table of URLs (a URL not in it gets no
// data), remembering the URLs asked for; it shows the document it is given.
class serving_view : public html::view {
public:
  std::map<std::string, std::string> sources;
  std::vector<std::string> served;
  // The element each request named as its requester.
  std::vector<html::element*> requesters;
  html::document* shown = nullptr;

  html::document* get_document() const override { return shown; }
  bool serve_request(html::request* r) override;
};

struct parsed {
  tool::handle<html::document> doc;
  // The document's children as dom_test::describe writes them.
  std::string tree;
  bool has_root_tag = false;
};

// Parses the bytes as the document of the URL (an SVG document when svg is set), in the view
// when one is given; checks the tree's consistency.
parsed parse_markup(const std::string& bytes, html::view* v = nullptr, const char* url = "http://x/page.htm",
                    bool svg = false);
// The same, but with no dump in tree: the tests of huge documents and of whole pages look at the
// document itself, which a dump of costs more than the parse.
parsed parse_large_markup(const std::string& bytes, html::view* v, const char* url = "http://x/page.htm");

}  // namespace markup_test
