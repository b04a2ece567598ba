// Printing the generated 310 KB page to a PDF file, whole processes from their spawn to their
// exit with the file closed: `velko` on a small page whose pager loads the generated page and,
// once it is cut into pages, prints every page and closes its window (the virtual printer
// writes velko-print-1.pdf into VELKO_PRINT_DIR); wkhtmltopdf and headless Chromium's
// --print-to-pdf on the same file, each at its defaults (A4 for ours and wkhtmltopdf, Letter
// for Chromium; ours and Chromium's with a header and footer). Each process starts as a user's
// would, with no earlier run of its own in memory but the system's caches. Every file written is
// checked, untimed, by pdfinfo (its pages) and pdftotext (words from the page's start, middle
// and end); a run whose file fails has no figure.
// The rounds run the three sides in turn, so that they spawn next to each other; the summary
// gives each side's median and the per-round ratios.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "generated_page.h"
#include "page_file.h"
#include "process_tree.h"
#include "ratio_reporter.h"
#include "scratch_folder.h"

namespace {

const page_file& generated_file() {
  static const page_file f("generated.html", generated_page(""));
  return f;
}

// The pager prints once the document is cut into pages; "paginationend" comes again when the
// pager paginates once more (a printer chosen), which must print nothing more.
const page_file& printing_file() {
  static const page_file f("print.html",
                           "<html><head><title>Print</title></head><body>"
                           "<frame type=\"pager\" id=\"pages\" src=\"" + file_url(generated_file()) + "\"></frame>"
                           "<script>"
                           "const frame = document.querySelector('#pages');"
                           "let printed = false;"
                           "frame.on('paginationend', () => {"
                           "  if (printed) return;"
                           "  printed = true;"
                           "  frame.pager.print([]);"
                           "  Window.this.close();"
                           "});"
                           "</script></body></html>");
  return f;
}

// Where the files are printed, emptied before each run.
const scratch_folder& prints() {
  static const scratch_folder f("prints");
  return f;
}

enum class side { velko, wkhtmltopdf, chromium };
const char* const side_names[] = {"velko", "wkhtmltopdf", "chromium"};

struct print_command {
  std::vector<std::string> argv;
  std::vector<std::string> environment;  // "NAME=value" settings
  std::string pdf;                       // the file it writes
};

print_command command_for(side who) {
  const std::string& folder = prints().emptied();
  switch (who) {
    case side::velko:
      return {{VELKO_RUNNER, printing_file().path}, {"VELKO_PRINT_DIR=" + folder, "VELKO_SNAPSHOTS=" + folder},
              folder + "/velko-print-1.pdf"};
    case side::wkhtmltopdf:
      return {{"wkhtmltopdf", "--quiet", generated_file().path, folder + "/out.pdf"}, {}, folder + "/out.pdf"};
    case side::chromium:
      break;
  }
  return {{"chromium-headless-shell", "--headless", "--no-sandbox", "--disable-gpu", "--print-to-pdf=" + folder + "/out.pdf",
           file_url(generated_file())},
          {},
          folder + "/out.pdf"};
}

// Words from the start, the middle and the end of the generated page.
const char* const printed_words[] = {"Section 0", "Aside 7", "Section 19", "Row 0", "Row 1999",
                                     "value 13993", "cell 0-0", "cell 299-5"};

// The file's page count from pdfinfo; 0 when it is no PDF or misses one of the words.
int checked_pages(const std::string& pdf) {
  process_run info = run_process({"pdfinfo", pdf});
  size_t at = info.output.find("\nPages:");
  if (!info.ok || at == std::string::npos) return 0;
  int pages = std::atoi(info.output.c_str() + at + 7);
  process_run text = run_process({"pdftotext", "-q", pdf, "-"});
  if (!text.ok) return 0;
  for (const char* word : printed_words)
    if (text.output.find(word) == std::string::npos) return 0;
  return pages;
}

void BM_print(benchmark::State& state, side who) {
  int pages = 0;
  for (auto _ : state) {
    print_command c = command_for(who);
    process_run r = run_process(c.argv, c.environment);
    pages = r.ok ? checked_pages(c.pdf) : 0;
    if (pages == 0) {
      state.SkipWithError("no PDF file with the page's words was written");
      return;
    }
    state.SetIterationTime(r.seconds);
  }
  state.counters["pages"] = pages;
}

std::string row_name(int who) { return std::string("BM_print_to_pdf/generated_310k/") + side_names[who]; }

void register_prints() {
  for (int who = 0; who < 3; ++who)
    benchmark::RegisterBenchmark(row_name(who).c_str(), BM_print, side(who))
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
}

}  // namespace

int main(int argc, char** argv) {
  register_prints();
  return run_with_ratios(argc, argv, [](cpu_times& t) {
    const std::string rounds = "/iterations:1/manual_time";
    std::printf("\nspawn to printed file and exit (median of the rounds, lowest-highest)\n");
    for (int who = 0; who < 3; ++who) t.print_median(side_names[who], row_name(who) + rounds, "ms", "pages");
    std::printf("\n");
    for (int peer = 1; peer < 3; ++peer)
      t.print_ratio((std::string("print to PDF, generated_310k, velko / ") + side_names[peer]).c_str(), row_name(0) + rounds,
                    row_name(peer) + rounds);
  });
}
