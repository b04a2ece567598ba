/*
 * Turns a command file's text into command records, stopping at the first line that doesn't read.
 * Each line is split into its word, a message name where the table asks for one, and the rest,
 * which is checked by the kind of argument that word takes. Failures travel up as text, empty
 * meaning success, and gain the word and then the line number on the way.
 */
#include "commands.h"

#include <cstdlib>
#include <sstream>

namespace inspect {
namespace {

// What follows a command's word (and its message name).
enum class argument { none, optional_ms, ms, number, hex, json };

struct spelling {
  const char* word;
  command::kind what;
  bool named;  // a message name follows
  argument takes;
};

constexpr spelling spellings[] = {
    {"expect", command::kind::expect, true, argument::optional_ms},
    {"wait", command::kind::wait, false, argument::ms},
    {"request", command::kind::request, true, argument::json},
    {"send", command::kind::send, true, argument::json},
    {"auth", command::kind::auth, false, argument::none},
    {"step", command::kind::step, false, argument::number},
    {"variables", command::kind::variables, false, argument::number},
    {"breakpoints", command::kind::breakpoints, false, argument::json},
    {"raw", command::kind::raw, false, argument::hex},
    {"end", command::kind::end, false, argument::none},
};

constexpr long default_expect_ms = 5000;

// The whole text must be a decimal number of zero or more: "12x" fails because parsing stops at
// the x, "-5" by its sign. A failed call may still have changed `out`.
bool number(const std::string& text, long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtol(text.c_str(), &end, 10);
  return *end == 0 && out >= 0;
}

std::string trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool bytes_of_hex(const std::string& hex, std::string& out) {
  if (hex.empty() || hex.size() % 2) return false;
  // The command's data starts as the text "null", which must go before bytes are appended; "0aff"
  // leaves the two bytes 0A and FF.
  out.clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    char* end = nullptr;
    std::string pair = hex.substr(i, 2);
    long b = std::strtol(pair.c_str(), &end, 16);
    if (*end) return false;
    out += char(b);
  }
  return true;
}

// What is wrong with the argument, or nothing.
std::string read_argument(argument takes, const std::string& rest, command& c) {
  switch (takes) {
    case argument::none: return rest.empty() ? "" : "takes nothing";
    case argument::optional_ms:
      // Set before the fall through, so that a written time replaces it.
      c.ms = default_expect_ms;
      if (rest.empty()) return "";
      [[fallthrough]];
    case argument::ms: return number(rest, c.ms) ? "" : "takes a time in ms";
    // The digits are kept as text, since the session puts them into its JSON message; `ms` only
    // serves the check here.
    case argument::number: c.data = rest; return number(rest, c.ms) ? "" : "takes a number";
    case argument::hex: return bytes_of_hex(rest, c.data) ? "" : "takes bytes in hexadecimal";
    case argument::json:
      // Without an argument the default "null" stays. Whether the text is JSON is not checked
      // here.
      if (!rest.empty()) c.data = rest;
      return "";
  }
  return "";
}

// The command of one line; an error text, empty when it reads.
std::string read_line(const std::string& line, command& c) {
  std::istringstream words(line);
  std::string word, name;
  words >> word;
  const spelling* s = nullptr;
  for (const spelling& candidate : spellings)
    if (word == candidate.word) s = &candidate;
  if (!s) return "unknown command \"" + word + "\"";
  c.what = s->what;
  if (s->named && !(words >> c.name)) return word + " needs a message name";
  std::string rest;
  // Takes what the word and name left, with its leading space: "expect resp 200" leaves " 200",
  // trimmed to 200 ms.
  std::getline(words, rest);
  std::string failure = read_argument(s->takes, trimmed(rest), c);
  return failure.empty() ? failure : word + " " + failure;
}

}  // namespace

bool read_commands(const std::string& text, std::vector<command>& out, std::string& error) {
  std::istringstream lines(text);
  std::string line;
  // Skipped lines count too, so numbers match the file.
  for (int number = 1; std::getline(lines, line); ++number) {
    line = trimmed(line);
    if (line.empty() || line[0] == '#') continue;
    command c{};
    c.line = number;
    if (std::string failure = read_line(line, c); !failure.empty()) {
      error = "line " + std::to_string(number) + ": " + failure;
      return false;
    }
    out.push_back(c);
  }
  return true;
}

}  // namespace inspect
