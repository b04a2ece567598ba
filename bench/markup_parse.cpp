// Parsing markup into a tree against libxml2's HTML parser (htmlReadMemory, building its tree)
// and Gumbo, the same UTF-8 bytes for all three in one run: a generated 5 MB document, the test
// fixtures and the fifteen pages of the Debian Reference. Each iteration parses and frees the
// tree; the second argument says whether freeing it is timed too (1) or not (0: parse time). After the ratios it prints the peak memory of one parse of each input on each side,
// measured in a fresh process (this program started again with "--peak PARSER INPUT", which
// prints its peak resident size), less the peak of one that only makes the input.
#include <benchmark/benchmark.h>
#include <gumbo.h>
#include <libxml/HTMLparser.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "html/dom/document.h"
#include "html/markup/istream.h"
#include "html/markup/name_registries.h"
#include "html/markup/tags.h"
#include "html/markup/tree_builder.h"
#include "peak_memory.h"
#include "ratio_reporter.h"
#include "tool/debug_output.h"
#include "tool/os/mapped_file.h"

namespace {

// A file's bytes, read through the engine's mapped files; empty when it cannot be read.
std::string read_file(const std::string& path) {
  tool::mm_file f;
  const uint8_t* bytes = f.open(tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(path.data()), path.size())));
  return bytes ? std::string(reinterpret_cast<const char*>(bytes), f.size) : std::string();
}

// Sections of headings, paragraphs with inline markup and references, lists and tables, as
// an application's generated report would hold them.
std::string generated_document(size_t size) {
  std::string out;
  out.reserve(size + 4096);
  out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head><meta charset=\"utf-8\"><title>Report</title></head>\n<body>\n";
  for (int s = 0; out.size() < size; ++s) {
    std::string n = std::to_string(s);
    out += "<div class=\"section\" id=\"s" + n + "\">\n<h2>Section " + n + "</h2>\n";
    out += "<p>The <b>tunnel</b> moved <i>" + n + "</i> bytes to <a href=\"/proxy/" + n +
           "\">proxy&nbsp;" + n + "</a> &amp; back, with <code>gzip</code> compression on.</p>\n";
    out += "<ul><li>First item</li><li>Second item with <em>emphasis</em></li><li>Third &mdash; last</li></ul>\n";
    out += "<table class=\"data\"><tr><th>Day</th><th>Bytes</th></tr><tr><td>Mon</td><td>1024</td></tr>"
           "<tr><td>Tue</td><td>2048</td></tr></table>\n";
    out += "<p>Ünïcödé text: Привет, 世界, and a caf\xC3\xA9 &copy; 2024.</p>\n</div>\n";
  }
  return out + "</body>\n</html>\n";
}

std::vector<std::string> fixture_documents() {
  std::vector<std::string> out;
  for (const char* f : {"pages/settings.htm", "pages/report.htm", "encodings/cyrillic.htm", "encodings/japanese.htm",
                        "encodings/chinese.htm", "encodings/emoji.htm"})
    out.push_back("\xEF\xBB\xBF" + read_file(std::string(VELKO_SOURCE_DIR "/tests/html/markup/fixtures/") + f));
  return out;
}

std::vector<std::string> debian_pages() {
  std::vector<std::string> out;
  for (const char* p : {"apa", "ch01", "ch02", "ch03", "ch04", "ch05", "ch06", "ch07", "ch08", "ch09", "ch10", "ch11",
                        "ch12", "index", "pr01"})
    out.push_back(read_file(std::string("/usr/share/debian-reference/") + p + ".en.html"));
  return out;
}

// Each input is made on first use only, so that a peak measurement holds just its own.
const std::vector<std::string>& inputs(int which) {
  if (which == 0) {
    static const std::vector<std::string> generated{generated_document(5u << 20)};
    return generated;
  }
  if (which == 1) {
    static const std::vector<std::string> fixtures = fixture_documents();
    return fixtures;
  }
  static const std::vector<std::string> debian = debian_pages();
  return debian;
}

const char* const input_names[] = {"generated 5 MB", "fixtures", "Debian Reference"};

size_t bytes_of(const std::vector<std::string>& docs) {
  size_t n = 0;
  for (const std::string& d : docs) n += d.size();
  return n;
}

// While a benchmark runs without timing the teardown, the state whose timer the freeing pauses.
benchmark::State* untimed_teardown = nullptr;

// Frees a tree, outside the timing when it is not timed.
template <class F>
void tear_down(F free_tree) {
  if (untimed_teardown) untimed_teardown->PauseTiming();
  free_tree();
  if (untimed_teardown) untimed_teardown->ResumeTiming();
}

void parse_ours(const std::string& bytes) {
  tool::handle<html::document> doc(new html::document(u"file:///bench.htm", html::tag::id_html));
  html::istream in(tool::bytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "file:///bench.htm", false);
  html::parse_document(nullptr, in, doc.ptr());
  benchmark::DoNotOptimize(doc->child_count());
  tear_down([&] { doc = nullptr; });
}

void parse_libxml2(const std::string& bytes) {
  htmlDocPtr doc = htmlReadMemory(bytes.data(), int(bytes.size()), "file:///bench.htm", "UTF-8",
                                  HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
  benchmark::DoNotOptimize(doc);
  tear_down([&] { xmlFreeDoc(doc); });
}

void parse_gumbo(const std::string& bytes) {
  GumboOutput* out = gumbo_parse_with_options(&kGumboDefaultOptions, bytes.data(), bytes.size());
  benchmark::DoNotOptimize(out->root);
  tear_down([&] { gumbo_destroy_output(&kGumboDefaultOptions, out); });
}

using parser = void (*)(const std::string&);

void run(benchmark::State& state, parser parse) {
  const std::vector<std::string>& docs = inputs(int(state.range(0)));
  untimed_teardown = state.range(1) == 0 ? &state : nullptr;
  for (auto _ : state)
    for (const std::string& d : docs) parse(d);
  untimed_teardown = nullptr;
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes_of(docs)));
}

void ours(benchmark::State& state) { run(state, parse_ours); }
void libxml2(benchmark::State& state) { run(state, parse_libxml2); }
void gumbo(benchmark::State& state) { run(state, parse_gumbo); }

const parser parsers[] = {parse_ours, parse_libxml2, parse_gumbo};

// The largest document of an input.
const std::string& largest_of(int which) {
  const std::vector<std::string>& docs = inputs(which);
  size_t largest = 0;
  for (size_t i = 0; i < docs.size(); ++i)
    if (docs[i].size() > docs[largest].size()) largest = i;
  return docs[largest];
}

// In the fresh process: makes the input and, unless the parser is -1, parses it once; prints
// the peak.
int run_peak(int which_parser, int which_input) {
  const std::string& doc = largest_of(which_input);
  if (which_parser >= 0) parsers[which_parser](doc);
  std::printf("%ld\n", own_peak_kb());
  return 0;
}

// The peak resident kilobytes of this program started again to parse one input.
long peak_kb(int which_parser, int which_input) {
  return peak_kb_of(std::to_string(which_parser) + " " + std::to_string(which_input));
}

void print_peak_memory() {
  std::printf("\npeak memory of one parse (MiB; the largest document of the input)\n");
  for (int which = 0; which < 3; ++which) {
    long base = peak_kb(-1, which);
    double mib[3];
    for (int p = 0; p < 3; ++p) mib[p] = double(peak_kb(p, which) - base) / 1024.0;
    std::printf("%-20s (%6.2f MiB input)  ours %7.2f  libxml2 %7.2f  gumbo %7.2f  (%.2fx libxml2, %.2fx gumbo)\n",
                input_names[which], double(largest_of(which).size()) / 1048576.0, mib[0], mib[1], mib[2],
                mib[0] / mib[1], mib[0] / mib[2]);
  }
}

}  // namespace

BENCHMARK(ours)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(libxml2)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(gumbo)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  tool::set_debug_output(nullptr, nullptr);  // the parser's warnings are not part of the figure
  html::init_name_registries(true);
  xmlInitParser();
  if (argc == 4 && std::string(argv[1]) == "--peak") return run_peak(std::atoi(argv[2]), std::atoi(argv[3]));
  for (int which = 0; which < 3; ++which) inputs(which);
  int result = run_with_ratios(argc, argv, [](cpu_times& times) {
    for (int freed = 0; freed < 2; ++freed) {
      std::printf("%s\n", freed ? "parse and free" : "parse");
      for (int which = 0; which < 3; ++which) {
        std::string arg = "/" + std::to_string(which) + "/" + std::to_string(freed);
        std::string label = std::string("  ") + input_names[which] + " to libxml2";
        times.print_ratio(label.c_str(), "ours" + arg, "libxml2" + arg);
        label = std::string("  ") + input_names[which] + " to gumbo";
        times.print_ratio(label.c_str(), "ours" + arg, "gumbo" + arg);
      }
    }
    print_peak_memory();
  });
  xmlCleanupParser();
  return result;
}
