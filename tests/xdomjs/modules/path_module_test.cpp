// The path module "@path": its exports in both kinds of context, and one table of calls run by
// the module and by Node's path.posix on the same text. Where the dialects agree the answers
// must be Node's; where they differ (the Windows separator, folders of a bare name or of the
// root, "\" read as a separator, names relative to a file) the table gives ours, and Node must
// really answer otherwise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xdomjs/modules/node_oracle.h"
#include "xdomjs/runtime/trovex_page.h"

namespace {

struct path_case {
  const char* call;  // "$" stands for the module
  const char* answer;  // as JSON; an error as its text
  bool node_agrees;
};

const path_case cases[] = {
    {R"($.basename('C:\\dir\\file.txt', '.txt'))", R"("file")", false},
    {"$.basename('a/b/')", R"("")", false},
    {"$.basename('a/.txt', '.txt')", R"("")", false},
    {"$.basename('a/b.txt', 5)", R"("b.txt")", false},
    {"$.basename('/a/b.txt', '.txt')", R"("b")", true},
    {"$.dirname('a/b/c')", R"("a/b")", true},
    {"$.dirname('a/b/')", R"("a")", true},
    {"$.dirname('/a')", R"("")", false},
    {"$.dirname('file')", R"("file")", false},
    {R"($.dirname('a\\b'))", R"("a")", false},
    {"$.extname('a.b.c')", R"(".c")", true},
    {"$.extname('.bashrc')", R"("")", true},
    {"$.extname('a.')", R"("")", false},
    {"$.extname('abc')", R"("")", true},
    {"$.extname('a.b/c')", R"(".b/c")", false},
    {"$.format({dir: 'x', base: 'a.txt'})", R"("x/a.txt")", true},
    {"$.format({dir: 'x/', name: 'a', ext: 'txt'})", R"("x/a.txt")", false},
    {"$.format({base: 'a'})", R"("/a")", false},
    {"$.format({root: '/', base: 'a'})", R"("//a")", false},
    {"$.format('x')", "TypeError: path object expected", false},
    {"$.isAbsolute('/a')", "true", true},
    {"$.isAbsolute('a/b')", "false", true},
    {"$.isAbsolute('C:/a')", "true", false},
    {"$.join('a', 'b', '../c')", R"("a/c")", true},
    {"$.join('/a', 'b', 'c')", R"("/a/b/c")", true},
    {"$.join('a/', '/b')", R"("a//b")", false},
    {"$.join('a', '')", R"("a/")", false},
    {"$.normalize('a/./b/../c/')", R"("a/c/")", true},
    {"$.normalize('../a')", R"("../a")", true},
    {"$.normalize('../../a')", R"("../../a")", true},
    {"$.parse('dir/file.tar.gz')", R"({"root":"","dir":"dir","base":"file.tar.gz","ext":".gz","name":"file.tar"})", true},
    {"$.parse('/home/u/f.txt')", R"({"root":"/","dir":"/home/u","base":"f.txt","ext":".txt","name":"f"})", true},
    {"$.parse('/f.txt')", R"({"root":"/","dir":"/","base":"f.txt","ext":".txt","name":"f"})", true},
    {R"($.parse('C:\\a\\b.txt'))", R"({"root":"C:/","dir":"C:/a","base":"b.txt","ext":".txt","name":"b"})", false},
    // a path with a folder comes back from its parts
    {"$.format($.parse('/home/u/f.txt'))", R"("/home/u/f.txt")", true},
    {"$.format($.parse('dir/file.tar.gz'))", R"("dir/file.tar.gz")", true},
    {"$.format($.parse('/f.txt'))", R"("/f.txt")", true},
    {"$.format($.parse('C:/a/b.txt'))", R"("C:/a/b.txt")", true},
    {"$.format($.parse('//server/share/x'))", R"("//server/share/x")", true},
    {"$.relative('a/b/c.txt', 'a/x.txt')", R"("../x.txt")", false},
    {"$.relative('A/b.txt', 'a/c.txt')", R"("c.txt")", false},
    {"$.relative('x/y', 'z')", R"("z")", false},
    {"$.sep", R"("\\")", false},
    {"$.delimeter", R"(";")", false},
};

std::string with_module(const char* call, const char* name) {
  std::string out;
  for (const char* c = call; *c; ++c) *c == '$' ? out += name : out += *c;
  return out;
}

// Node's answers, one a line, as JSON ("threw" for an error).
std::vector<std::string> node_answers() {
  std::vector<std::string> calls;
  for (const path_case& c : cases) calls.push_back(c.call);
  return script_test::node_lines(
      "const $ = require('path').posix;"
      "for (const c of process.argv.slice(1)) { try { console.log(JSON.stringify(eval(c))) } catch (e) {"
      " console.log('threw') } }",
      calls);
}

TEST(PathModule, ExportsItsElevenMembersToDocumentsAndStandaloneScripts) {
  const char* check =
      "globalThis.Q = evalModule('export {default} from \"@path\"').default;"
      "const d = Object.getOwnPropertyDescriptors(Q);"
      "const kinds = Object.keys(d).map(k => k + (typeof d[k].value == 'function' ? d[k].value.length : '') +"
      " (d[k].enumerable ? 'E' : '') + (d[k].configurable ? 'C' : '') + (d[k].writable ? 'W' : ''));"
      "Object.keys(P).sort().join() + '|' + kinds.join() + '|' + (P.join === P.join) + (typeof P.join)";
  std::string expected =
      "basename,delimeter,dirname,extname,format,isAbsolute,join,normalize,parse,relative,sep|"
      "delimeterC,sepC,basename2CW,dirname1CW,extname1CW,format1CW,isAbsolute1CW,join1CW,normalize1CW,"
      "parse1CW,relative2CW|truefunction";
  script_test::scripted_page page("<html><body></body></html>", "file:///app/page.htm");
  page.eval("globalThis.P = evalModule('export * from \"@path\"');");
  EXPECT_EQ(page.eval(check), expected);
  EXPECT_EQ(script_test::eval_standalone(check, "@path", "P"), expected);
}

TEST(PathModule, AnswersAsNodeWhereTheDialectsAgree) {
  std::vector<std::string> node = node_answers();
  ASSERT_EQ(node.size(), std::size(cases));
  script_test::scripted_page page("<html><body></body></html>", "file:///app/page.htm");
  page.eval("globalThis.P = evalModule('export * from \"@path\"');");
  for (size_t i = 0; i < std::size(cases); ++i) {
    const path_case& c = cases[i];
    std::string ours = page.eval(("JSON.stringify(" + with_module(c.call, "P") + ")").c_str());
    EXPECT_EQ(ours, c.answer) << c.call;
    if (c.node_agrees)
      EXPECT_EQ(node[i], ours) << c.call << ": Node answers otherwise";
    else
      EXPECT_NE(node[i], c.answer) << c.call << ": Node agrees";
  }
}

}  // namespace
