// velko-inspect's command file: each command as it reads, and the first bad line refused with
// its number and reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands.h"

namespace {

// The commands in a word each (kind, name, data and time), or the error.
std::string commands_read(const std::string& text) {
  // The kind's numeric value is the index here, so the words must stand in the order of the
  // enumerators. A kind added to the command type needs its word at the same place, or the later
  // kinds print under the wrong word or index past the array.
  static const char* const kinds[] = {"expect", "wait", "request", "send", "auth", "step", "variables", "breakpoints", "raw", "end"};
  std::vector<inspect::command> commands;
  std::string error;
  if (!inspect::read_commands(text, commands, error)) return error;
  std::string out;
  for (const inspect::command& c : commands) {
    std::string data;
    // Bytes outside printable ASCII appear as "\x" and their decimal value, so "raw 00ff7F" reads
    // 0, 255 and 127. The unsigned type keeps 0xff at 255 instead of a negative number.
    for (unsigned char b : c.data) data += b < 0x20 || b > 0x7e ? "\\x" + std::to_string(b) : std::string(1, char(b));
    out += std::string(kinds[int(c.what)]) + " " + c.name + " " + data + " " + std::to_string(c.ms) + " @" + std::to_string(c.line) + "\n";
  }
  return out;
}

// Fields left empty still keep their separating space, hence the double spaces in the expected
// text. "step 3" shows its number twice, as data and as time, and "expect" without a time gets
// 5000.
TEST(InspectorCommands, ReadsCommandsAndRefusesBadLines) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"# a comment\n\n  \t\n", ""},
      {"expect hello\nexpect logs 250", "expect hello null 5000 @1\nexpect logs null 250 @2\n"},
      {"request contentOf \"html>body\"\nsend stackOf", "request contentOf \"html>body\" 0 @1\nsend stackOf null 0 @2\n"},
      {"breakpoints [{\"filename\": \"a.js\", \"lineno\": 3}]", "breakpoints  [{\"filename\": \"a.js\", \"lineno\": 3}] 0 @1\n"},
      {"step 3\r\nvariables 0", "step  3 3 @1\nvariables  0 0 @2\n"},
      {"raw 00ff7F", "raw  \\x0\\x255\\x127 0 @1\n"},
      {"wait 0\nauth\nend", "wait  null 0 @1\nauth  null 0 @2\nend  null 0 @3\n"},
      {"expect", "line 1: expect needs a message name"},
      {"expect hello soon", "line 1: expect takes a time in ms"},
      {"wait", "line 1: wait takes a time in ms"},
      {"wait -5", "line 1: wait takes a time in ms"},
      {"step over", "line 1: step takes a number"},
      {"raw 0", "line 1: raw takes bytes in hexadecimal"},
      {"raw zz", "line 1: raw takes bytes in hexadecimal"},
      {"auth now", "line 1: auth takes nothing"},
      {"wait 1\nfly away", "line 2: unknown command \"fly\""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(commands_read(text), expected) << text;
}

}  // namespace
