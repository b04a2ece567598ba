// Style sheet parsing: a 1 MB sheet made of the real sheets of Debian packages, parsed from its
// UTF-8 bytes into a document's style bag, sorted and ready for matching, then let go; and by
// mycss from the same bytes into its stylesheet object, then let go, in the same run. After the
// ratios it prints the peak memory of one parse on each side, measured in fresh processes.
#include <benchmark/benchmark.h>
#include <mycss/mycss.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "html/css/css_parser.h"
#include "html/dom/document.h"
#include "html/markup/name_registries.h"
#include "html/markup/tags.h"
#include "peak_memory.h"
#include "ratio_reporter.h"
#include "tool/debug_output.h"

namespace {

// The real sheets, again and again, up to 1 MiB.
const std::string& sheet() {
  static const std::string text = [] {
    const char* paths[] = {
        "/usr/share/javascript/bootstrap5/css/bootstrap.css",     "/usr/share/javascript/bootstrap4/css/bootstrap.css",
        "/usr/share/javascript/jquery-ui/themes/base/jquery-ui.css", "/usr/share/javascript/normalize.css/normalize.css",
        "/usr/share/fonts-font-awesome/css/font-awesome.css",
    };
    std::string all;
    while (all.size() < (1u << 20))
      for (const char* path : paths) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        if (s.str().empty()) std::abort();  // the set-up installs the packages
        all += s.str();
        all += "\n";
      }
    all.resize(1u << 20);
    return all;
  }();
  return text;
}

size_t parse_ours(const std::string& css) {
  tool::handle<html::document> doc = new html::document(u"bench://sheet.html", html::tag::id_html);
  tool::bytes text(reinterpret_cast<const uint8_t*>(css.data()), css.size());
  html::css_parser p(tool::string("A"), text, doc.ptr(), tool::string("bench.css"), 1);
  html::parse_style_sheet(p, tool::wchars(), false, nullptr);
  return doc->get_style_bag().rules().length();
}

size_t parse_mycss(const std::string& css) {
  mycss_t* mycss = mycss_create();
  mycss_init(mycss);
  mycss_entry_t* entry = mycss_entry_create();
  mycss_entry_init(mycss, entry);
  mycss_parse(entry, MyENCODING_UTF_8, css.data(), css.size());
  size_t parsed = entry->stylesheet != nullptr;
  mycss_stylesheet_destroy(entry->stylesheet, true);
  mycss_entry_destroy(entry, true);
  mycss_destroy(mycss, true);
  return parsed;
}

void ours(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(parse_ours(sheet()));
  state.SetBytesProcessed(int64_t(state.iterations() * sheet().size()));
}

void peer_mycss(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(parse_mycss(sheet()));
  state.SetBytesProcessed(int64_t(state.iterations() * sheet().size()));
}

// In the fresh process: makes the sheet, then parses it once with one side (or none); prints
// the peak of the parse above what the process held with the sheet made.
int run_peak(int side) {
  small_pages_only();
  const std::string& css = sheet();
  long before = restart_peak_kb();
  if (side == 0) parse_ours(css);
  if (side == 1) parse_mycss(css);
  std::printf("%ld\n", own_peak_kb() - before);
  return 0;
}

}  // namespace

BENCHMARK(ours)->Unit(benchmark::kMillisecond);
BENCHMARK(peer_mycss)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  tool::set_debug_output(nullptr, nullptr);  // the parser's warnings are not part of the figure
  html::init_name_registries(true);
  if (argc == 3 && std::string(argv[1]) == "--peak") return run_peak(std::atoi(argv[2]));
  sheet();
  return run_with_ratios(argc, argv, [](cpu_times& times) {
    times.print_ratio("1 MiB sheet, parse time to mycss", "ours", "peer_mycss");
    long base = peak_kb_of("-1");
    double ours_mib = double(peak_kb_of("0") - base) / 1024.0, theirs_mib = double(peak_kb_of("1") - base) / 1024.0;
    std::printf("\npeak memory of one parse: ours %.2f MiB, mycss %.2f MiB (%.2fx)\n", ours_mib, theirs_mib,
                ours_mib / theirs_mib);
  });
}
