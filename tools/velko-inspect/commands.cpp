#include "commands.h"

#include <cstdlib>
#include <sstream>

namespace inspect {
namespace {

struct spelling {
  const char* word;
  command::kind what;
  bool named;  // a message name follows
};

constexpr spelling spellings[] = {
    {"expect", command::kind::expect, true},       {"wait", command::kind::wait, false},
    {"request", command::kind::request, true},     {"send", command::kind::send, true},
    {"auth", command::kind::auth, false},          {"step", command::kind::step, false},
    {"variables", command::kind::variables, false}, {"breakpoints", command::kind::breakpoints, false},
    {"raw", command::kind::raw, false},          {"end", command::kind::end, false},
};

constexpr long default_expect_ms = 5000;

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
  std::getline(words, rest);
  rest = trimmed(rest);
  switch (c.what) {
    case command::kind::expect:
      c.ms = default_expect_ms;
      if (!rest.empty() && !number(rest, c.ms)) return "expect takes a time in ms";
      break;
    case command::kind::wait:
      if (!number(rest, c.ms)) return "wait takes a time in ms";
      break;
    case command::kind::step:
    case command::kind::variables:
      if (!number(rest, c.ms)) return word + " takes a number";
      c.data = rest;
      break;
    case command::kind::raw:
      if (!bytes_of_hex(rest, c.data)) return "raw takes bytes in hexadecimal";
      break;
    case command::kind::auth:
    case command::kind::end:
      if (!rest.empty()) return word + " takes nothing";
      break;
    default:
      if (!rest.empty()) c.data = rest;
  }
  return {};
}

}  // namespace

bool read_commands(const std::string& text, std::vector<command>& out, std::string& error) {
  std::istringstream lines(text);
  std::string line;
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
