// Spell checking against Hunspell's own checker, `hunspell -l -d en_US`, on the same words to the
// same end: the distinct words of 1 MB of English (the paragraphs of the Debian Reference,
// extracted with libxml2, every 37th longer word misspelled by swapping two letters), taken as
// runs of ASCII letters, so that both sides' word breaking finds the same words, and given one a
// line, so that neither side is asked about a word twice and our dictionaries' memory of words
// answers nothing. Both sides run as processes of their own, from the spawn to the exit, having
// loaded their dictionary and written the misspelled words one a line: Hunspell's command and
// our checker (this program started again as a checking child, which checks the file's text
// through the application's checker, `tool::spell_checker::check`). Each timed run's words must
// be the words Hunspell flags. Each side's run on empty input gives its start-up (the
// program's start and the dictionary's loading), taken off for the ratio of the checking alone.
// In this process, warm, each run with the dictionary's memory of words emptied: the same text
// through `spell_checker::check`, and through `spell_check_range` over a laid-out document of a
// paragraph per element, marking what it finds.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <libxml/HTMLparser.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <unordered_set>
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

bool ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Calls f(start, end) for each run of ASCII letters of the text.
template <class F>
void for_each_letter_run(const std::string& text, F&& f) {
  for (size_t i = 0; i < text.size();) {
    size_t j = i;
    while (j < text.size() && ascii_letter(text[j])) ++j;
    if (j > i) f(i, j);
    i = j == i ? i + 1 : j;
  }
}

// Every 37th word of five letters or more gets its second and third letters swapped.
void seed_misspellings(std::string& text, size_t& word_number) {
  for_each_letter_run(text, [&](size_t i, size_t j) {
    if (j - i >= 5 && ++word_number % 37 == 0 && text[i + 1] != text[i + 2]) std::swap(text[i + 1], text[i + 2]);
  });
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

// The distinct words of the paragraphs in the order first met, one a line.
const std::string& words_text() {
  static const std::string text = [] {
    std::string out;
    std::unordered_set<std::string> seen;
    for (const std::string& p : paragraphs())
      for_each_letter_run(p, [&](size_t i, size_t j) {
        std::string word = p.substr(i, j - i);
        if (seen.insert(word).second) out += word + "\n";
      });
    return out;
  }();
  return text;
}

const std::string& words_file() {
  static const std::string path = [] {
    std::string p = "/tmp/velko-bench-spelling-" + std::to_string(getpid()) + ".txt";
    std::ofstream(p, std::ios::binary) << words_text();
    return p;
  }();
  return path;
}

tool::handle<tool::spell_checker> english() { return html::application::get_spell_checker(u"en-US"); }

tool::ustring utf16(const std::string& utf8) {
  return tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size()));
}

// The checking child: checks the text of its input with the en-US checker and writes the words
// it flags one a line.
int check_child() {
  std::stringstream in;
  in << std::cin.rdbuf();
  tool::handle<tool::spell_checker> checker = english();
  if (!checker) return 1;
  tool::ustring text = utf16(in.str());
  std::string flagged;
  checker->check(text.to_slice(), [&](tool::SPELL_CORRECTIVE_ACTION, uint32_t start, uint32_t length, tool::wchars) {
    for (uint32_t i = start; i < start + length; ++i) flagged += char(text[i]);
    flagged += '\n';
  });
  return std::fwrite(flagged.data(), 1, flagged.size(), stdout) == flagged.size() ? 0 : 1;
}

struct checked {
  double seconds = 0;   // spawn to exit
  std::string words;    // what it wrote, a word a line
  bool ok = false;      // it ran and ended with success
};

// Runs the command with the file as its input, to its exit.
checked run_checker(std::vector<const char*> argv, const char* input) {
  checked r;
  int out[2];
  if (pipe(out) != 0) return r;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input, O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  argv.push_back(nullptr);
  auto started = std::chrono::steady_clock::now();
  pid_t pid = 0;
  bool spawned = posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv.data()), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  char buffer[1 << 16];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) r.words.append(buffer, size_t(n));
  close(out[0]);
  int status = 0;
  r.ok = spawned && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return r;
}

std::string own_program() {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, size_t(n)) : std::string();
}

checked hunspell_run(const char* input) { return run_checker({hunspell_program, "-i", "utf-8", "-l", "-d", "en_US"}, input); }
checked our_run(const char* input) {
  static const std::string self = own_program();
  return run_checker({self.c_str(), "--check-child"}, input);
}

// What Hunspell flags in the words, taken once; what every timed run must write.
const checked& hunspell_answer() {
  static const checked answer = hunspell_run(words_file().c_str());
  return answer;
}

int count_lines(const std::string& s) { return int(std::count(s.begin(), s.end(), '\n')); }
int flagged_by_process = -1, flagged_by_checker = -1, flagged_by_range = -1;

void spawned_run(benchmark::State& state, checked (*run)(const char*), const char* input, int* flagged = nullptr) {
  const checked& expected = hunspell_answer();
  if (!expected.ok) return state.SkipWithError("hunspell did not run (scripts/bench.sh installs it)");
  bool empty = std::strcmp(input, "/dev/null") == 0;
  for (auto _ : state) {
    checked r = run(input);
    if (!r.ok) return state.SkipWithError("the checker did not run");
    if (!empty && r.words != expected.words) return state.SkipWithError("the sides flagged different words");
    state.SetIterationTime(r.seconds);
    if (flagged) *flagged = count_lines(r.words);
  }
  if (!empty) state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(words_text().size()));
}

void BM_HunspellProcess(benchmark::State& state) { spawned_run(state, hunspell_run, words_file().c_str()); }
void BM_CheckerProcess(benchmark::State& state) { spawned_run(state, our_run, words_file().c_str(), &flagged_by_process); }
void BM_HunspellStart(benchmark::State& state) { spawned_run(state, hunspell_run, "/dev/null"); }
void BM_CheckerStart(benchmark::State& state) { spawned_run(state, our_run, "/dev/null"); }

void BM_Checker(benchmark::State& state) {
  tool::handle<tool::spell_checker> checker = english();
  if (!checker) return state.SkipWithError("no en-US checker");
  tool::ustring text = utf16(words_text());
  for (auto _ : state) {
    winapi_testing::forget_spelling_words();
    int errors = 0;
    checker->check(text.to_slice(), [&](tool::SPELL_CORRECTIVE_ACTION, uint32_t, uint32_t, tool::wchars) { ++errors; });
    flagged_by_checker = errors;
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(words_text().size()));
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

// The words, a few hundred bytes to a paragraph.
std::string words_document() {
  std::string markup = "<html><body><p>";
  size_t in_paragraph = 0;
  for (char c : words_text()) {
    bool ends = c == '\n' && ++in_paragraph % 40 == 0;
    markup += ends ? "</p>\n<p>" : c == '\n' ? " " : std::string(1, c);
  }
  return markup + "</p></body></html>";
}

void BM_Range(benchmark::State& state) {
  tool::handle<tool::spell_checker> checker = english();
  if (!checker) return state.SkipWithError("no en-US checker");
  styled_page page(words_document(), {1000, 800});
  page.lay_out();
  for (auto _ : state) {
    winapi_testing::forget_spelling_words();
    html::spell_check_range(page.view.ptr(), checker.ptr(), page.doc->make_start_position(), page.doc->make_end_position());
  }
  flagged_by_range = count_marked_words(page.doc.ptr());
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(words_text().size()));
}

BENCHMARK(BM_HunspellProcess)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_CheckerProcess)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_HunspellStart)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_CheckerStart)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Checker)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Range)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--check-child") == 0) return check_child();
  html::init_name_registries(true);
  int result = run_with_ratios(argc, argv, [](cpu_times& t) {
    t.print_ratio("our checker's process / hunspell -l", "BM_CheckerProcess/manual_time", "BM_HunspellProcess/manual_time");
    double ours = t["BM_CheckerProcess/manual_time"] - t["BM_CheckerStart/manual_time"];
    double peer = t["BM_HunspellProcess/manual_time"] - t["BM_HunspellStart/manual_time"];
    if (ours > 0 && peer > 0)
      std::printf("%-48s %6.2fx  (each process less its start on empty input)\n", "checking alone, ours / hunspell's", ours / peer);
    std::printf("\n%d distinct words (%zu bytes); words flagged: hunspell %d, our checker's process %d (the same words);"
                " in this process spell_checker::check %d, spell_check_range %d\n",
                count_lines(words_text()), words_text().size(), count_lines(hunspell_answer().words), flagged_by_process,
                flagged_by_checker, flagged_by_range);
  });
  std::remove(words_file().c_str());
  return result;
}
