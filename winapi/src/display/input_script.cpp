// The reader of headless input scripts: each line splits into words at spaces and tabs, its
// first word names the step and the rest are its arguments, each checked against its range.
#include "display/input_script.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include <unicode/utf8.h>

#include "winuser.h"

namespace winapi::display {
namespace {

// Bounds that keep every value inside what a message carries and a run can wait for.
constexpr int coordinate_limit = 32767, notch_limit = 100, wait_limit_ms = 60000;
// The limits in this group are also spelled out as numbers in the error messages of the readers
// below, so changing one means changing its message too.
constexpr size_t snap_name_limit = 64;
constexpr int composition_limit = 256;
constexpr int window_number_limit = 1000;
constexpr size_t choice_limit = 1000;

struct named_key {
  std::string_view name;
  int virtual_key;
};

// Names here must be lower case, because the comparison below folds only the word from the script.
constexpr named_key named_keys[] = {
    {"tab", VK_TAB},         {"enter", VK_RETURN},   {"escape", VK_ESCAPE},   {"space", VK_SPACE},
    {"backspace", VK_BACK},  {"delete", VK_DELETE},  {"insert", VK_INSERT},   {"home", VK_HOME},
    {"end", VK_END},         {"pageup", VK_PRIOR},   {"pagedown", VK_NEXT},   {"left", VK_LEFT},
    {"up", VK_UP},           {"right", VK_RIGHT},    {"down", VK_DOWN},       {"shift", VK_SHIFT},
    {"control", VK_CONTROL}, {"alt", VK_MENU},
};

// Folds the case of `a` only and of ASCII letters only, so `b` must already be lower case: "Tab"
// matches "tab", but a table entry spelled "Tab" would match nothing.
bool same_name_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return (x >= 'A' && x <= 'Z' ? x + 32 : x) == y;
         });
}

// A named key, a letter or digit, or F1 to F12, ignoring case; 0 for anything else.
int virtual_key_of(std::string_view name) {
  for (const named_key& k : named_keys)
    if (same_name_ignoring_case(name, k.name)) return k.virtual_key;
  if (name.size() == 1) {
    // The virtual-key codes of letters and digits are their upper-case ASCII codes, so "c" becomes
    // 'C' (0x43) and is returned as it is.
    char c = name[0];
    if (c >= 'a' && c <= 'z') c = char(c - 32);
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
  }
  if (name.size() >= 2 && (name[0] == 'f' || name[0] == 'F')) {
    int n = 0;
    auto [end, error] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
    // The digits must reach the end of the word: "f12" gives VK_F1 + 11, while "f13" and "f1x"
    // fall through to 0. A lone "f" was already taken as the letter above.
    if (error == std::errc() && end == name.data() + name.size() && n >= 1 && n <= 12) return VK_F1 + n - 1;
  }
  return 0;
}

// The words are views into `line`, so they last only as long as the script's text; whatever a step
// keeps is copied into a string. A blank line gives no words, and no word is ever empty.
std::vector<std::string_view> words_of(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

std::optional<int> number_in(std::string_view word, int low, int high) {
  int n = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), n);
  // The whole word has to be the number: "12px" stops early and "+5" does not parse, since
  // from_chars takes no plus sign. A value too large for int arrives as an error, not as a wrapped
  // number.
  if (error != std::errc() || end != word.data() + word.size() || n < low || n > high) return std::nullopt;
  return n;
}

// The image name becomes part of a file name: letters, digits, '-' and '_' only.
bool usable_snap_name(std::string_view name) {
  return !name.empty() && name.size() <= snap_name_limit && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

// The code points of well-formed UTF-8 text, or -1.
int code_points_of(std::string_view text) {
  int count = 0;
  for (int32_t i = 0, length = int32_t(text.size()); i < length; ++count) {
    UChar32 c;
    // U8_NEXT moves `i` past a whole sequence and makes `c` negative for ill-formed bytes, so a
    // two-byte character counts once. Empty text counts 0.
    U8_NEXT(text.data(), i, length, c);
    if (c < 0) return -1;
  }
  return count;
}

// The rest of the line after its first word, without the blanks around it.
std::string_view text_after_word(std::string_view line) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  size_t i = 0;
  while (i < line.size() && blank(line[i])) ++i;
  while (i < line.size() && !blank(line[i])) ++i;
  while (i < line.size() && blank(line[i])) ++i;
  size_t end = line.size();
  while (end > i && blank(line[end - 1])) --end;
  // Blanks inside the text stay: "compose  a b " gives "a b". With nothing after the first word
  // the result is empty.
  return line.substr(i, end - i);
}

struct step_form {
  std::string_view word;
  input_step::kind what;
  // Words expected after the step's own. The 0 of compose and choose is not checked, as their
  // readers take over before the count is compared.
  size_t arguments;
};

constexpr step_form step_forms[] = {
    {"move", input_step::kind::move, 2}, {"click", input_step::kind::click, 2}, {"rclick", input_step::kind::rclick, 2},
    {"dblclick", input_step::kind::dblclick, 2}, {"key", input_step::kind::key, 1},
    {"wheel", input_step::kind::wheel, 3}, {"wait", input_step::kind::wait, 1}, {"snap", input_step::kind::snap, 1},
    {"compose", input_step::kind::compose, 0}, {"freeze", input_step::kind::freeze, 0},
    {"window", input_step::kind::window, 1}, {"choose", input_step::kind::choose, 0},
};

struct named_modifier {
  std::string_view prefix;
  int bit;
};

constexpr named_modifier named_modifiers[] = {
    {"ctrl+", input_step::ctrl}, {"shift+", input_step::shift}, {"alt+", input_step::alt}};

// The word after its modifier prefixes, each taken once.
std::string_view without_modifiers(std::string_view word, int& modifiers) {
  // Passes repeat until one finds no prefix, so the order of prefixes is free: "shift+ctrl+c"
  // loses "shift+" in the first pass and "ctrl+" in the second. A repeated prefix stays in the
  // word, which then matches no key or step, and so does a prefix with nothing after it.
  for (bool found = true; found;) {
    found = false;
    for (const named_modifier& m : named_modifiers)
      if (word.size() > m.prefix.size() && !(modifiers & m.bit) && same_name_ignoring_case(word.substr(0, m.prefix.size()), m.prefix)) {
        modifiers |= m.bit;
        word.remove_prefix(m.prefix.size());
        found = true;
      }
  }
  return word;
}

bool is_click(input_step::kind what) {
  return what == input_step::kind::click || what == input_step::kind::rclick || what == input_step::kind::dblclick;
}

// The point of the last two words.
bool read_point(const std::vector<std::string_view>& words, input_step& step) {
  // Counting from the end lets "click X Y" and "wheel N X Y" share this. The caller must have
  // checked the argument count first, or the index could run below zero.
  auto x = number_in(words[words.size() - 2], -coordinate_limit - 1, coordinate_limit);
  auto y = number_in(words[words.size() - 1], -coordinate_limit - 1, coordinate_limit);
  if (!x || !y) return false;
  step.at = {*x, *y};
  return true;
}

// A composition's text may hold blanks: it is the whole rest of the line.
std::string read_composition(std::string_view line, input_step& step) {
  std::string_view text = text_after_word(line);
  int points = code_points_of(text);
  if (points < 0) return "compose takes UTF-8 text";
  if (points < 1 || points > composition_limit) return "compose takes a text of 1 to 256 characters";
  // Counted in code points, not bytes, since playback hands it to text_editing as the caret's
  // place after the text.
  step.amount = points;
  step.name = std::string(text);
  return {};
}

// A dialog's answer: paths of UTF-8 text without blanks, as many as a selection may hold.
std::string read_choice(const std::vector<std::string_view>& words, input_step& step) {
  // The first word is "choose" itself. Alone it passes with no paths, which is the cancelling
  // answer.
  if (words.size() - 1 > choice_limit) return "choose takes at most 1000 paths";
  for (size_t i = 1; i < words.size(); ++i) {
    if (code_points_of(words[i]) < 0) return "choose takes UTF-8 paths";
    step.paths.emplace_back(words[i]);
  }
  return {};
}

// The step of a line that is not blank; an empty string or what is wrong with it.
std::string read_step(std::string_view line, const std::vector<std::string_view>& words, input_step& step) {
  const step_form* form = nullptr;
  // clicks may be made with modifiers held ("ctrl+shift+click")
  std::string_view word = without_modifiers(words[0], step.modifiers);
  // Modifiers before a step's name are accepted for clicks only; a key's stand before the key's
  // name, so "ctrl+key c" is unknown and "key ctrl+c" is right. Step names are matched by exact
  // case, unlike the prefixes.
  for (const step_form& f : step_forms)
    if (word == f.word && (!step.modifiers || is_click(f.what))) form = &f;
  if (!form) return "unknown step \"" + std::string(words[0].substr(0, 32)) + "\"";
  step.what = form->what;
  // These two take text or a list of any length, so they leave before the fixed argument count is
  // compared.
  if (form->what == input_step::kind::compose) return read_composition(line, step);
  if (form->what == input_step::kind::choose) return read_choice(words, step);
  if (words.size() - 1 != form->arguments)
    return std::string(form->word) + " takes " + std::to_string(form->arguments) + " argument(s)";
  switch (form->what) {
    case input_step::kind::move:
    case input_step::kind::click:
    case input_step::kind::rclick:
    case input_step::kind::dblclick:
      if (!read_point(words, step)) return "a point is two whole numbers of at most 32767 each way";
      return {};
    case input_step::kind::wheel: {
      auto notches = number_in(words[1], -notch_limit, notch_limit);
      if (!notches || !read_point(words, step)) return "wheel takes notches (at most 100 each way) and a point";
      // Kept in notches; playback multiplies by WHEEL_DELTA (120), so the limit of 100 gives
      // 12000, which fits the signed 16 bits a wheel message has for it.
      step.amount = *notches;
      return {};
    }
    case input_step::kind::key:
      // Adds the key's modifiers to the step and leaves the bare name to look up; 0 is no virtual
      // key, so it can stand for failure.
      step.amount = virtual_key_of(without_modifiers(words[1], step.modifiers));
      if (!step.amount) return "unknown key \"" + std::string(words[1].substr(0, 32)) + "\"";
      return {};
    case input_step::kind::wait: {
      auto ms = number_in(words[1], 0, wait_limit_ms);
      if (!ms) return "wait takes milliseconds from 0 to 60000";
      step.amount = *ms;
      return {};
    }
    case input_step::kind::snap:
      if (!usable_snap_name(words[1])) return "a snap name is 1 to 64 letters, digits, '-' or '_'";
      step.name = std::string(words[1]);
      return {};
    case input_step::kind::window: {
      auto number = number_in(words[1], 1, window_number_limit);
      if (!number) return "window takes a window's number from 1 to 1000";
      step.amount = *number;
      return {};
    }
    case input_step::kind::compose:
    case input_step::kind::freeze:
    case input_step::kind::choose: break;
  }
  return {};
}

}  // namespace

input_script read_input_script(std::string_view text) {
  input_script script;
  size_t line_number = 0;
  while (!text.empty()) {
    // Without a final newline find gives npos, which the minimum turns into the rest of the text.
    size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    // Steps over the newline too, but never past the end, which remove_prefix does not allow.
    text.remove_prefix(std::min(end + 1, text.size()));
    ++line_number;
    // A carriage return is no blank to words_of, so it would stick to the last word and make "wait
    // 5" fail as a number.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::vector<std::string_view> words = words_of(line);
    // Skipped lines are already counted, so errors give the line as an editor shows it. '#' starts
    // a comment only as the first word's first character; after a step it counts as an argument.
    if (words.empty() || words[0][0] == '#') continue;
    // A fresh step for each line: without_modifiers relies on the modifiers starting at 0.
    input_step step{};
    if (std::string why = read_step(line, words, step); !why.empty()) {
      script.steps.clear();
      script.error = "line " + std::to_string(line_number) + ": " + why;
      return script;
    }
    script.steps.push_back(std::move(step));
  }
  return script;
}

}  // namespace winapi::display
