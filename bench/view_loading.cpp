// Loading a page into a view: a generated page (20 sections with floats and paragraphs, 2,000
// striped rows, a 300 by 6 table, about 310 KB) and a 0.5 KB hello page, each loaded through
// the view's request path (parse, document events, idle pass) with the style of every element
// resolved from the document's sheets, against litehtml building its styled tree from the same bytes. The markup parse
// alone and the load without styles are measured beside it, so the view's own share shows.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "html/dom/document.h"
#include "html/markup/istream.h"
#include "html/markup/name_registries.h"
#include "html/markup/request.h"
#include "html/markup/tags.h"
#include "html/markup/tree_builder.h"
#include "html/view/view.h"
#include "generated_page.h"
#include "litehtml_container.h"
#include "ratio_reporter.h"
#include "style_walk.h"
#include "tool/debug_output.h"

namespace {

const std::string& big_page() {
  static const std::string text = generated_page("");
  return text;
}

const std::string& hello_page() {
  static const std::string text = std::string("<html><head><title>Hello</title><style>") +
                                  "body { margin: 8px; } h1 { font-size: 200%; } p { color: #333; }" +
                                  "</style></head><body><h1>Hello, world</h1><p>A small page with a heading, "
                                  "a paragraph and a list.</p><ul><li>one</li><li>two</li><li>three</li></ul>"
                                  "<p>A second paragraph says a little more, so that the page weighs what a "
                                  "greeting page of a small application does, with its styles and its markup.</p>"
                                  "<p>It ends here, in <b>bold</b> and <i>italic</i> words.</p></body></html>";
  return text;
}

tool::bytes page_bytes(const std::string& page) {
  return tool::bytes(reinterpret_cast<const uint8_t*>(page.data()), page.size());
}

// Loads the page as a served document would be, and drains what loading posted.
void load_into(html::view* v, const std::string& page) {
  tool::handle<html::request> r(new html::request("bench://page.htm", html::request::document_data));
  r->data.assign(page_bytes(page));
  v->load_request(r.ptr());
  v->do_idle();
}

// Styles every element of the view's document from the document's own sheets; answers the
// count.
size_t resolve_every_style(html::view* v) {
  std::vector<tool::handle<html::style>> held;
  html::document* d = v->get_document();
  html::style root;
  root.font_size = html::length(12000, html::length::pt);
  d->get_style_bag().sort_rules();
  style_subtree(d->get_style_bag(), d, root, held);
  return held.size();
}

void run_load(benchmark::State& state, const std::string& page, bool styled) {
  for (auto _ : state) {
    tool::handle<html::view> v(new html::view());
    load_into(v.ptr(), page);
    if (styled) benchmark::DoNotOptimize(resolve_every_style(v.ptr()));
    v->on_destroy();
  }
}

void run_parse(benchmark::State& state, const std::string& page) {
  for (auto _ : state) {
    tool::handle<html::document> doc(new html::document(u"bench://page.htm", html::tag::id_html));
    html::istream in(page_bytes(page), "bench://page.htm", false);
    html::parse_document(nullptr, in, doc.ptr());
    benchmark::DoNotOptimize(doc.ptr());
  }
}

void run_litehtml(benchmark::State& state, const std::string& page) {
  quiet_container container;
  litehtml::context context;
  for (auto _ : state) benchmark::DoNotOptimize(litehtml::document::createFromString(page.c_str(), &container, &context));
}

void ours_page_styled(benchmark::State& s) { run_load(s, big_page(), true); }
void ours_page_loaded(benchmark::State& s) { run_load(s, big_page(), false); }
void ours_page_parsed(benchmark::State& s) { run_parse(s, big_page()); }
void peer_litehtml_page(benchmark::State& s) { run_litehtml(s, big_page()); }
void ours_hello_styled(benchmark::State& s) { run_load(s, hello_page(), true); }
void ours_hello_loaded(benchmark::State& s) { run_load(s, hello_page(), false); }
void ours_hello_parsed(benchmark::State& s) { run_parse(s, hello_page()); }
void peer_litehtml_hello(benchmark::State& s) { run_litehtml(s, hello_page()); }

}  // namespace

BENCHMARK(ours_page_styled)->Unit(benchmark::kMillisecond);
BENCHMARK(ours_page_loaded)->Unit(benchmark::kMillisecond);
BENCHMARK(ours_page_parsed)->Unit(benchmark::kMillisecond);
BENCHMARK(peer_litehtml_page)->Unit(benchmark::kMillisecond);
BENCHMARK(ours_hello_styled)->Unit(benchmark::kMicrosecond);
BENCHMARK(ours_hello_loaded)->Unit(benchmark::kMicrosecond);
BENCHMARK(ours_hello_parsed)->Unit(benchmark::kMicrosecond);
BENCHMARK(peer_litehtml_hello)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  tool::set_debug_output(nullptr, nullptr);
  html::init_name_registries(true);
  {
    tool::handle<html::view> v(new html::view());
    load_into(v.ptr(), big_page());
    std::printf("generated page: %zu bytes, %zu elements; hello page: %zu bytes\n", big_page().size(),
                resolve_every_style(v.ptr()), hello_page().size());
    v->on_destroy();
  }
  return run_with_ratios(argc, argv, [](cpu_times& times) {
    for (const char* which : {"page", "hello"}) {
      std::string styled = std::string("ours_") + which + "_styled", loaded = std::string("ours_") + which + "_loaded",
                  parsed = std::string("ours_") + which + "_parsed";
      double total = times[styled];
      if (total <= 0) continue;
      std::printf("%s: parse %.0f%%, the view's own loading %.0f%%, style resolution %.0f%% of %.3f %s\n", which,
                  100 * times[parsed] / total, 100 * (times[loaded] - times[parsed]) / total,
                  100 * (total - times[loaded]) / total, total, which[0] == 'p' ? "ms" : "us");
    }
    times.print_ratio("page loaded and styled, to litehtml", "ours_page_styled", "peer_litehtml_page");
    times.print_ratio("hello page loaded and styled, to litehtml", "ours_hello_styled", "peer_litehtml_hello");
  });
}
