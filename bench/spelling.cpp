// Spell checking 1 MB of English against Hunspell's own checker, `hunspell -l -d en_US`, on the
// same text in one run: the paragraphs of the Debian Reference (extracted with libxml2, every
// 37th longer word misspelled by swapping two letters). Our side checks it through the
// application's checker (`tool::spell_checker::check` on the whole text) and through
// `spell_check_range` over a laid-out document of one paragraph per element, marking what it
// finds; each iteration starts with the dictionary's memory of words emptied, as Hunspell
// starts without one. Hunspell runs as a process reading the text from a file; its run on empty
// input gives its start-up (loading the dictionary), taken off for the second ratio. After the
// ratios: the words each side flagged.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <libxml/HTMLparser.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "html/dom/text.h"
#include "html/layout/spell_check.h"
#include "html/markup/char_marks.h"
#include "html/markup/name_registries.h"
#include "html/view/application.h"
#include "page_layout.h"
#include "ratio_reporter.h"
#include "winapi_testing.h"

namespace {

constexpr size_t text_size = 1 << 20;
constexpr const char* hunspell_program = "/usr/bin/hunspell";

bool spelling_block(const xmlNode* n) {
  static const char* const names[] = {"p", "li", "dt", "dd", "td", "th", "pre", "h1", "h2", "h3", "h4", "title"};
  for (const char* name : names)
    if (xmlStrcasecmp(n->name, reinterpret_cast<const xmlChar*>(name)) == 0) return true;
  return false;
}

// The text of each block element not inside another, white space collapsed.
void collect_paragraphs(const xmlNode* n, std::vector<std::string>& out) {
  for (; n; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    if (!spelling_block(n)) {
      collect_paragraphs(n->children, out);
      continue;
    }
    xmlChar* content = xmlNodeGetContent(n);
    std::string text;
    for (const xmlChar* c = content; c && *c; ++c) {
      bool space = *c == ' ' || *c == '\n' || *c == '\t' || *c == '\r';
      if (!space) text += char(*c);
      else if (!text.empty() && text.back() != ' ') text += ' ';
    }
    xmlFree(content);
    if (!text.empty()) out.push_back(text);
  }
}

// Every 37th word of five letters or more gets its second and third letters swapped.
void seed_misspellings(std::string& text, size_t& word_number) {
  size_t i = 0;
  while (i < text.size()) {
    size_t j = i;
    while (j < text.size() && ((text[j] >= 'a' && text[j] <= 'z') || (text[j] >= 'A' && text[j] <= 'Z'))) ++j;
    if (j - i >= 5 && ++word_number % 37 == 0 && text[i + 1] != text[i + 2]) std::swap(text[i + 1], text[i + 2]);
    i = j == i ? i + 1 : j;
  }
}

const std::vector<std::string>& paragraphs() {
  static const std::vector<std::string> all = [] {
    std::vector<std::string> out;
    size_t total = 0, words = 0;
    for (int round = 0; total < text_size && round < 4; ++round)
      for (int chapter = 1; chapter <= 12 && total < text_size; ++chapter) {
        std::string path = "/usr/share/debian-reference/ch" + std::string(chapter < 10 ? "0" : "") +
                           std::to_string(chapter) + ".en.html";
        htmlDocPtr doc = htmlReadFile(path.c_str(), "utf-8", HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
        if (!doc) continue;
        std::vector<std::string> found;
        collect_paragraphs(xmlDocGetRootElement(doc), found);
        xmlFreeDoc(doc);
        for (std::string& p : found) {
          seed_misspellings(p, words);
          total += p.size() + 1;
          out.push_back(std::move(p));
          if (total >= text_size) break;
        }
      }
    return out;
  }();
  return all;
}

std::string joined_text() {
  std::string all;
  for (const std::string& p : paragraphs()) all += p + "\n";
  return all;
}

const std::string& text_file() {
  static const std::string path = [] {
    std::string p = "/tmp/velko-bench-spelling-" + std::to_string(getpid()) + ".txt";
    std::ofstream(p, std::ios::binary) << joined_text();
    return p;
  }();
  return path;
}

// Runs hunspell -l on the file and counts the lines (words) it prints; -1 when it cannot run.
int run_hunspell(const char* input) {
  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input, O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const char* argv[] = {hunspell_program, "-i", "utf-8", "-l", "-d", "en_US", nullptr};
  pid_t pid = 0;
  bool spawned = posix_spawn(&pid, hunspell_program, &actions, nullptr, const_cast<char**>(argv), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  int lines = 0;
  char buffer[1 << 16];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
    for (ssize_t i = 0; i < n; ++i) lines += buffer[i] == '\n';
  close(out[0]);
  int status = 0;
  if (!spawned || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return lines;
}

int flagged_by_hunspell = 0, flagged_by_checker = 0, flagged_by_range = 0;

void BM_Hunspell(benchmark::State& state) {
  const std::string& file = text_file();
  for (auto _ : state) {
    flagged_by_hunspell = run_hunspell(file.c_str());
    if (flagged_by_hunspell < 0) return state.SkipWithError("hunspell did not run (scripts/bench.sh installs it)");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(joined_text().size()));
}

void BM_HunspellStart(benchmark::State& state) {
  for (auto _ : state)
    if (run_hunspell("/dev/null") < 0) return state.SkipWithError("hunspell did not run");
}

tool::handle<tool::spell_checker> english() {
  tool::handle<tool::spell_checker> c = html::application::get_spell_checker(u"en-US");
  return c;
}

void BM_Checker(benchmark::State& state) {
  tool::handle<tool::spell_checker> checker = english();
  if (!checker) return state.SkipWithError("no en-US checker");
  std::string utf8 = joined_text();
  tool::ustring text = tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size()));
  for (auto _ : state) {
    winapi_testing::forget_spelling_words();
    int errors = 0;
    checker->check(text.to_slice(), [&](tool::SPELL_CORRECTIVE_ACTION, uint32_t, uint32_t, tool::wchars) { ++errors; });
    flagged_by_checker = errors;
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(utf8.size()));
}

int count_marked_words(html::node* n) {
  int words = 0;
  for (html::node* c = n->get_first_child(); c; c = c->get_next_sibling()) {
    if (!c->is_text()) {
      words += count_marked_words(c);
      continue;
    }
    bool in_word = false;
    for (int i = 0; i < int(c->get_text_slice().length); ++i) {
      bool marked = html::marks_hold(c->get_char_mark(i), html::misspell_mark);
      words += marked && !in_word;
      in_word = marked;
    }
  }
  return words;
}

std::string escaped(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '<') out += "&lt;";
    else if (c == '&') out += "&amp;";
    else out += c;
  }
  return out;
}

void BM_Range(benchmark::State& state) {
  tool::handle<tool::spell_checker> checker = english();
  if (!checker) return state.SkipWithError("no en-US checker");
  std::string markup = "<html><body>";
  for (const std::string& p : paragraphs()) markup += "<p>" + escaped(p) + "</p>\n";
  markup += "</body></html>";
  styled_page page(markup, {1000, 800});
  page.lay_out();
  for (auto _ : state) {
    winapi_testing::forget_spelling_words();
    html::spell_check_range(page.view.ptr(), checker.ptr(), page.doc->make_start_position(), page.doc->make_end_position());
  }
  flagged_by_range = count_marked_words(page.doc.ptr());
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(joined_text().size()));
}

BENCHMARK(BM_Hunspell)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HunspellStart)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Checker)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Range)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  html::init_name_registries(true);
  int result = run_with_ratios(argc, argv, [](cpu_times& t) {
    t.print_ratio("spell_checker::check vs hunspell -l", "BM_Checker", "BM_Hunspell/real_time");
    t.print_ratio("spell_check_range vs hunspell -l", "BM_Range", "BM_Hunspell/real_time");
    double start = t["BM_HunspellStart/real_time"], whole = t["BM_Hunspell/real_time"];
    if (whole > start && start > 0) {
      std::printf("%-48s %6.2fx\n", "spell_checker::check vs hunspell's checking", t["BM_Checker"] / (whole - start));
      std::printf("%-48s %6.2fx\n", "spell_check_range vs hunspell's checking", t["BM_Range"] / (whole - start));
    }
    std::printf("\nwords flagged: hunspell %d, spell_checker::check %d, spell_check_range %d (text %zu bytes)\n",
                flagged_by_hunspell, flagged_by_checker, flagged_by_range, joined_text().size());
  });
  std::remove(text_file().c_str());
  return result;
}
