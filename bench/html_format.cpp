// Copying a 1 MB selection as "HTML Format" against libxml2's htmlNodeDump of the same document,
// the same work on both in one run: the body of a document made of Debian Reference pages
// (parsed once, outside the timing, by each side's own parser) written out as markup. Ours
// writes the range from the body's first position to its last through range_to_html with the
// fragment markers and wraps it as "HTML Format"; libxml2 dumps the body node into a buffer.
// Both outputs are checked for size: each must hold the megabyte.
#include <benchmark/benchmark.h>
#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>

#include <cstdio>
#include <string>

#include "html/dom/document.h"
#include "html/layout/range_markup.h"
#include "html/markup/istream.h"
#include "html/markup/name_registries.h"
#include "html/markup/ostream.h"
#include "html/markup/tags.h"
#include "html/markup/tree_builder.h"
#include "html/view/clipboard_html_format.h"
#include "ratio_reporter.h"
#include "reference_pages.h"

namespace {

constexpr size_t selection_bytes = 1 << 20;

// Pages' bodies one after the other until the megabyte is reached.
const std::string& document_bytes() {
  static const std::string bytes = "<html><head><title>bench</title></head><body>" + reference_bodies(selection_bytes) + "</body></html>";
  return bytes;
}

html::element* body_of(html::document* d) {
  for (const html::node_handle& n : d->children)
    if (n->is_element() && static_cast<html::element*>(n.ptr())->tag_id() == html::tag::id_body)
      return static_cast<html::element*>(n.ptr());
  return nullptr;
}

void ours_html_format(benchmark::State& state) {
  const std::string& bytes = document_bytes();
  tool::handle<html::document> doc(new html::document(u"file:///bench.htm", html::tag::id_html));
  html::istream in(tool::bytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "file:///bench.htm", false);
  in.set_encoding("utf-8");
  html::parse_document(nullptr, in, doc.ptr());
  html::element* body = body_of(doc.ptr());
  if (!body) {
    state.SkipWithError("no body");
    return;
  }
  size_t written = 0;
  for (auto _ : state) {
    html::ostream_8 out;
    html::range_to_html(out, body->make_start_position(), body->make_end_position(), doc.ptr());
    tool::array<uint8_t> cf_html;
    html::clipboard::make_cf_html(out.buffer.to_slice(), tool::chars("file:///bench.htm"), cf_html);
    written = cf_html.length();
    benchmark::DoNotOptimize(cf_html.data());
  }
  if (written < selection_bytes) state.SkipWithError("the selection's markup is short of the document");
  state.counters["bytes"] = double(written);
}

void libxml2_node_dump(benchmark::State& state) {
  const std::string& bytes = document_bytes();
  htmlDocPtr doc = htmlReadMemory(bytes.data(), int(bytes.size()), "file:///bench.htm", "UTF-8",
                                  HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
  xmlNodePtr body = xmlDocGetRootElement(doc);
  for (xmlNodePtr n = body ? body->children : nullptr; n; n = n->next)
    if (n->type == XML_ELEMENT_NODE && xmlStrcasecmp(n->name, BAD_CAST "body") == 0) body = n;
  size_t written = 0;
  for (auto _ : state) {
    xmlBufferPtr out = xmlBufferCreate();
    htmlNodeDump(out, doc, body);
    written = size_t(xmlBufferLength(out));
    benchmark::DoNotOptimize(xmlBufferContent(out));
    xmlBufferFree(out);
  }
  xmlFreeDoc(doc);
  if (written < selection_bytes) state.SkipWithError("the dump is short of the document");
  state.counters["bytes"] = double(written);
}

}  // namespace

BENCHMARK(ours_html_format)->Unit(benchmark::kMillisecond);
BENCHMARK(libxml2_node_dump)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  html::init_name_registries(true);
  xmlInitParser();
  int result = run_with_ratios(argc, argv, [](cpu_times& times) {
    std::printf("to libxml2's htmlNodeDump\n");
    times.print_ratio("\"HTML Format\" of a 1 MB selection", "ours_html_format", "libxml2_node_dump");
  });
  xmlCleanupParser();
  return result;
}
