// The environment module "@env": its export table in both kinds of context, its answers against
// the system's own tools (id, hostname, xdg-user-dir, Python's file URLs), the joins and their
// normalisation, environment variables, programs started with their argument vectors as they
// are, documents handed to the shell, and what a remote document gets of them.
#include <gtest/gtest.h>
#include <unistd.h>
#include <winapi_testing.h>
#include <winuser.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "xdomjs/runtime/trovex_page.h"
#include "xdomjs/script_features_fixture.h"
#include "support/run_program.h"
#include "support/temp_folder.h"
#include "support/written_arguments.h"
#include "tool/os/locale.h"
#include "tool/os/os_version.h"

namespace {

namespace fs = std::filesystem;
using script_test::eval_case;
using script_test::expect_evals;

// A page whose global E is the namespace of "@env"; a local one unless a URL says otherwise.
class env_page : public script_test::scripted_page {
public:
  // The URL decides what the page may do, so the tests of remote documents differ from the others
  // only in this argument.
  explicit env_page(const char* url = "file:///app/page.htm") : scripted_page("<html><body></body></html>", url) {
    // A plain script cannot use export, so a small module passes everything on and its namespace
    // becomes E. This runs in the constructor so that every later eval finds E in place.
    eval("globalThis.E = evalModule('export * from \"@env\"');");
  }
  // Sets a global to a string.
  void set(const char* name, const std::string& text) {
    // Handing the text over as a value spares the tests from quoting it inside a script.
    JSValue global = JS_GetGlobalObject(js());
    JS_SetPropertyStr(js(), global, name, JS_NewStringLen(js(), text.data(), text.size()));
    JS_FreeValue(js(), global);
  }
};

// What a tool of the system prints, without its last line break.
std::string oracle(const char* program, const std::vector<std::string>& arguments) {
  std::string out = winapi_test::run_program(program, arguments).output;
  // Takes off a single line break, so blank lines before it would still show in a comparison.
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// Python's file URLs of the paths, one a line.
std::vector<std::string> python_file_urls(const std::vector<std::string>& paths) {
  // All paths go to one Python process as arguments and not as part of its source, so they need no
  // quoting.
  std::vector<std::string> arguments{"-c", "import pathlib, sys\nfor p in sys.argv[1:]: print(pathlib.PurePosixPath(p).as_uri())"};
  arguments.insert(arguments.end(), paths.begin(), paths.end());
  // Puts back the line break that oracle took off, since the loop below ends a URL only where it
  // finds one. "a\nb" would otherwise lose its last line.
  std::string out = oracle("/usr/bin/python3", arguments) + "\n";
  std::vector<std::string> urls;
  for (size_t start = 0, end; (end = out.find('\n', start)) != std::string::npos; start = end + 1)
    urls.push_back(out.substr(start, end - start));
  return urls;
}

class EnvModule : public script_test::every_script_feature {};

TEST_F(EnvModule, ExportsItsTableToDocumentsAndStandaloneScripts) {
  // The script collects the names that are no function or take another number of arguments, and
  // the blank before the bar shows that there are none. The 16 exports are the 13 functions listed
  // and the three constants.
  const char* check =
      "const lengths = {language: 0, country: 0, userName: 0, machineName: 0, domainName: 0, launch: 2, exec: 1,"
      " home: 1, homeURL: 1, path: 2, pathURL: 2, variable: 2, arguments: 0};"
      "const wrong = Object.keys(lengths).filter(k => typeof E[k] != 'function' || E[k].length != lengths[k]);"
      "Object.keys(E).length + ' ' + wrong.join() + '|' + E.OS + ' ' + E.PLATFORM + ' ' + E.DEVICE";
  std::string expected = std::string("16 |") + tool::get_os_name() + " Windows desktop";
  env_page page;
  EXPECT_EQ(page.eval(check), expected);
  // The same script runs without a document, so it may use nothing but E and the language itself.
  EXPECT_EQ(script_test::eval_standalone(check, "@env", "E"), expected);
}

TEST_F(EnvModule, NamesAnswerAsTheSystemsTools) {
  std::string host = oracle("/usr/bin/hostname", {});
  // The machine name is expected in NetBIOS form: the part before the first dot, at most 15
  // characters, in capitals. From "build-server-number-7.example.org" this makes
  // "BUILD-SERVER-NU". Without a dot, find gives the largest size and the limit of 15 applies.
  std::string netbios = host.substr(0, std::min(host.find('.'), size_t(15)));
  // The cast matters for bytes above 127, since toupper is undefined for negative values.
  for (char& c : netbios) c = char(std::toupper(static_cast<unsigned char>(c)));
  env_page page;
  EXPECT_EQ(page.eval("E.userName()"), oracle("/usr/bin/id", {"-un"}));
  EXPECT_EQ(page.eval("E.machineName()"), netbios);
  EXPECT_EQ(page.eval("E.domainName()"), oracle("/usr/bin/hostname", {"-f"}));
  // the locale's codes as the foundation keeps them, read at every call
  tool::ustring language, country;
  // The language is shared by the whole process, so it is kept here and put back at the end for
  // the tests that follow.
  tool::get_current_language(language, country);
  tool::set_current_language(u"de", u"AT");
  EXPECT_EQ(page.eval("E.language() + '-' + E.country()"), "de-AT");
  tool::set_current_language(language.to_slice(), country.to_slice());
}

// A home folder of the test's own, whose user-dirs file names every user folder, read by the
// module and by xdg-user-dir alike.
class EnvFolders : public EnvModule {
protected:
  // The order of these members matters: the home path comes from the folder, and both guards from
  // the path. They are destroyed in reverse, so the folder goes last.
  winapi_test::temp_folder folder;
  std::string home = folder.path().string();
  winapi_test::environment_guard home_guard{"HOME", home};
  winapi_test::environment_guard config_guard{"XDG_CONFIG_HOME", home + "/config"};

  void SetUp() override {
    EnvModule::SetUp();
    fs::create_directories(home + "/config");
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before anything reads it. The names include a blank, accented letters and one folder outside
    // the home, none of which a built-in default would give.
    std::ofstream(home + "/config/user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n"
                                                      "XDG_DOCUMENTS_DIR=\"$HOME/My Documents\"\n"
                                                      "XDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\n"
                                                      "XDG_MUSIC_DIR=\"/srv/music\"\n"
                                                      "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n"
                                                      "XDG_VIDEOS_DIR=\"$HOME/Vidéos\"\n";
  }
};

TEST_F(EnvFolders, StandardFoldersAnswerAsTheDesktopKeepsThem) {
  // The user folders are compared with what xdg-user-dir says about the same file. The tool is not
  // asked about home, the configuration folder and the applications folder, so their answers are
  // written out. Several names are accepted for one folder.
  struct {
    const char* name;
    std::string folder;  // the oracle's answer
  } cases[] = {
      {"desktop", oracle("/usr/bin/xdg-user-dir", {"DESKTOP"})},
      {"documents", oracle("/usr/bin/xdg-user-dir", {"DOCUMENTS"})},
      {"USER_DOCUMENTS", oracle("/usr/bin/xdg-user-dir", {"DOCUMENTS"})},
      {"downloads", oracle("/usr/bin/xdg-user-dir", {"DOWNLOAD"})},
      {"DOWNLOADS", oracle("/usr/bin/xdg-user-dir", {"DOWNLOAD"})},
      {"music", oracle("/usr/bin/xdg-user-dir", {"MUSIC"})},
      {"pictures", oracle("/usr/bin/xdg-user-dir", {"PICTURES"})},
      {"videos", oracle("/usr/bin/xdg-user-dir", {"VIDEOS"})},
      {"home", home},
      {"USER_HOME", home},
      {"appdata", home + "/config"},
      {"appData", home + "/config"},
      {"USER_APPDATA", home + "/config"},
      {"applications", "/opt"},
  };
  std::vector<std::string> files;
  // The blank and the accented letter have to be escaped in a URL: "a b/é.txt" ends as
  // "a%20b/%C3%A9.txt".
  for (const auto& c : cases) files.push_back(c.folder + "/a b/é.txt");
  std::vector<std::string> urls = python_file_urls(files);
  // The URLs are matched to the cases by index below, so a missing line must stop the test here.
  ASSERT_EQ(urls.size(), std::size(cases));
  env_page page;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    // An empty answer from the tool would turn the expected path into a bare "/", so it ends the
    // test instead.
    ASSERT_FALSE(c.folder.empty()) << c.name;
    std::string name = std::string("'") + c.name + "'";
    // Without a second argument the folder comes with a slash at its end, ready to have a name
    // added.
    EXPECT_EQ(page.eval(("E.path(" + name + ")").c_str()), c.folder + "/") << c.name;
    EXPECT_EQ(page.eval(("E.path(" + name + ", 'notes.txt')").c_str()), c.folder + "/notes.txt") << c.name;
    EXPECT_EQ(page.eval(("E.pathURL(" + name + ", 'a b/é.txt')").c_str()), urls[i]) << c.name;
  }
  // the computer's drives have no path of their own here
  EXPECT_EQ(page.eval("E.path('root') + '|' + E.path('root', 'x') + '|' + E.pathURL('root')"), "||");
}

TEST_F(EnvFolders, JoinsNormaliseTheRelativePart) {
  // home() means the folder of the running program, here the test binary, and not the user's home.
  // The link in /proc gives it independently of the module.
  std::string exe_folder = fs::read_symlink("/proc/self/exe").parent_path().string();
  std::string h = exe_folder + "/", up = fs::path(exe_folder).parent_path().string() + "/";
  std::string d = oracle("/usr/bin/xdg-user-dir", {"DOCUMENTS"}) + "/";
  // A leading slash or backslash does not make the part absolute; it is joined like any other.
  // Backslashes become slashes, then the dots are resolved, so a\b\..\c ends as a/c. Going up may
  // leave the folder but stops at the root, which is why the long row gives "/x". A doubled slash
  // stays, and forty dots are an ordinary name.
  struct {
    std::string script;
    std::string expected;
  } cases[] = {
      {"E.home()", h},
      {"E.home('')", h},
      {"E.home('data/x.json')", h + "data/x.json"},
      {"E.home('/data/x.json')", h + "data/x.json"},
      {"E.home('\\\\data\\\\x.json')", h + "data/x.json"},
      {"E.home('a/./b/../c')", h + "a/c"},
      {"E.home('a/b/')", h + "a/b/"},
      {"E.home('a//b')", h + "a//b"},
      {"E.home('../x')", up + "x"},
      {"E.home('" + std::string(40, '.') + "')", h + std::string(40, '.')},
      {"E.home('../../../../../../../../../../../../../../../../x')", "/x"},
      {"E.path('documents', 'notes.txt')", d + "notes.txt"},
      {"E.path('documents', '')", d},
      {"E.path('documents', '/x')", d + "x"},
      {"E.path('documents', 'a\\\\b\\\\..\\\\c')", d + "a/c"},
      {"E.path('documents', '../x')", home + "/x"},
      {"E.path('documents', './')", d},
      {"E.homeURL('a b/é.json')", python_file_urls({h + "a b/é.json"}).at(0)},
  };
  env_page page;
  for (const auto& c : cases) EXPECT_EQ(page.eval(c.script.c_str()), c.expected) << c.script;
  // Names have to match exactly, so 'Home' fails although 'home' is known. A missing name is
  // treated as an empty one, and a number is turned into text first.
  expect_evals(page, {
                         {"E.path('nothing')", "TypeError: #nothing is not a valid name"},
                         {"E.pathURL('Home', 'x')", "TypeError: #Home is not a valid name"},
                         {"E.path('')", "TypeError: # is not a valid name"},
                         {"E.path()", "TypeError: # is not a valid name"},
                         {"E.path(5)", "TypeError: #5 is not a valid name"},
                     });
}

TEST_F(EnvModule, VariablesAreReadSetAndRemoved) {
  const char* path = std::getenv("PATH");
  std::string long_value;
  for (int i = 0; i < 5000; ++i) long_value += "é";  // 10,000 bytes
  // Set in the process before the page exists, so the script reads a value that it did not write
  // itself.
  winapi_test::environment_guard long_guard("VELKO_ENV_LONG", long_value);
  winapi_test::environment_guard x_guard("VELKO_ENV_X", "before");
  env_page page;
  EXPECT_EQ(page.eval("E.variable('PATH')"), path ? path : "");
  // The script counts 5000 characters where the environment holds 10,000 bytes, so the value was
  // read whole and decoded.
  EXPECT_EQ(page.eval("let v = E.variable('VELKO_ENV_LONG'); v.length + ' ' + (v == 'é'.repeat(5000))"), "5000 true");
  EXPECT_EQ(page.eval("E.variable('VELKO_ENV_X', '1')"), "");
  // Asked from the C library and not from the module, to show that the change reached the real
  // environment of the process.
  EXPECT_STREQ(std::getenv("VELKO_ENV_X"), "1");
  // 6000 letters of two bytes each make 12,000 bytes, written and read back by one script.
  EXPECT_EQ(page.eval("E.variable('VELKO_ENV_X', 'ü'.repeat(6000)); E.variable('VELKO_ENV_X') == 'ü'.repeat(6000)"), "true");
  // null removes the variable instead of setting it to an empty text; getenv then finds none at
  // all.
  EXPECT_EQ(page.eval("E.variable('VELKO_ENV_X', null)"), "");
  EXPECT_EQ(std::getenv("VELKO_ENV_X"), nullptr);
  // A variable that does not exist reads as an empty string. The brackets make that visible in the
  // result.
  EXPECT_EQ(page.eval("'[' + E.variable('VELKO_ENV_X') + ']'"), "[]");
  // Only a string or null is taken as a new value; nothing is converted. The variable was removed
  // above, so if one of these calls did set it, the check at the end would find it.
  expect_evals(page, {
                         {"E.variable('VELKO_ENV_X', 5)", "TypeError: string expected"},
                         {"E.variable('VELKO_ENV_X', {})", "TypeError: string expected"},
                         {"E.variable('VELKO_ENV_X', true)", "TypeError: string expected"},
                         // cut at the zero, the name or the value would be another
                         {"E.variable('PATH' + String.fromCharCode(0) + 'x', 'y')", ""},
                         {"E.variable('PATH' + String.fromCharCode(0) + 'x')", ""},
                         {"E.variable('VELKO_ENV_X', 'a' + String.fromCharCode(0) + 'b')", ""},
                         {"E.variable('')", ""},
                     });
  // Neither the name nor the value with a zero inside had an effect: PATH is unchanged and the
  // other variable still absent.
  EXPECT_STREQ(std::getenv("PATH"), path);
  EXPECT_EQ(std::getenv("VELKO_ENV_X"), nullptr);
}

// Each argument arrives as one, as it was given: quotes, blanks, line breaks and a leading "-"
// are nobody's syntax on the way.
TEST_F(EnvModule, ExecStartsTheProgramWithItsArgumentsAsTheyAre) {
  winapi_test::temp_folder folder;
  fs::path written = folder.path() / "argv";
  // Tells the started program where to write its arguments. It has to be set before exec, since a
  // child receives the environment as it is at its start.
  winapi_test::environment_guard output("VELKO_ARGV_FILE", written.string());
  std::string writer = winapi_test::argv_writer_path().string();
  env_page page;
  page.set("writer", writer);
  // Arguments that are not strings are converted: 5 arrives as "5" and null as "null", while
  // undefined becomes an empty argument and still keeps its place.
  struct {
    const char* arguments;  // after the program
    std::vector<std::string> vector;
  } cases[] = {
      {"", {}},
      {", 'two words', 'say \"hi\"', '\"', 'a\\tb', 'line\\nbreak', '-x', '--flag=1', ''",
       {"two words", "say \"hi\"", "\"", "a\tb", "line\nbreak", "-x", "--flag=1", ""}},
      {", '\" -injected \"', '$HOME', 'a;b', 'é'", {"\" -injected \"", "$HOME", "a;b", "é"}},
      {", 5, undefined, null", {"5", "", "null"}},
  };
  for (const auto& c : cases) {
    // Removes the record of the previous case, so that a program that failed to start cannot pass
    // with old arguments.
    fs::remove(written);
    EXPECT_EQ(page.eval(("E.exec(writer" + std::string(c.arguments) + ")").c_str()), "0") << c.arguments;
    // The program's own path comes first in the vector, exactly as the script gave it.
    std::vector<std::string> expected{writer};
    expected.insert(expected.end(), c.vector.begin(), c.vector.end());
    EXPECT_EQ(winapi_test::written_arguments(written), expected) << c.arguments;
  }
  // A program that cannot be found is answered with a number, while a call without any program is
  // an error in the script and throws.
  expect_evals(page, {
                         {"E.exec('velko-no-such-program', 'x')", "2"},
                         {"E.exec()", "TypeError: no executable name"},
                     });
}

// launch reaches the shell's record. A page from the network has it open web and mail addresses
// only, without parameters, as its links may.
TEST_F(EnvModule, LaunchHandsTheTargetToTheShell) {
  const char *local = "file:///app/page.htm", *remote = "https://example.org/page.htm";
  // The same kind of call is tried from both pages. The remote one opens the web address, but its
  // '--flag' is dropped and the shell gets empty parameters; file URLs, plain paths and home
  // addresses are turned down with false and never reach the shell.
  struct {
    const char* page;
    const char* script;
    const char* answer;
    const char16_t* file;  // what the shell was asked to open, null for nothing
    const char16_t* parameters;
  } cases[] = {
      {local, "E.launch('')", "false", nullptr, nullptr},
      {local, "E.launch()", "false", nullptr, nullptr},
      {local, "E.launch('https://example.org/', '-x')", "true", u"https://example.org/", u"-x"},
      {local, "E.launch('/home/u/report.pdf')", "true", u"/home/u/report.pdf", u""},
      {remote, "E.launch('https://example.org/next', '--flag')", "true", u"https://example.org/next", u""},
      {remote, "E.launch('mailto:someone@example.org')", "true", u"mailto:someone@example.org", u""},
      {remote, "E.launch('file:///etc/passwd')", "false", nullptr, nullptr},
      {remote, "E.launch('/etc/passwd')", "false", nullptr, nullptr},
      {remote, "E.launch('home://x.htm')", "false", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.page) + ": " + c.script);
    // The record is kept across pages, so it is emptied for every row; otherwise the count below
    // would include earlier requests.
    winapi_testing::clear_shell_requests();
    env_page page(c.page);
    EXPECT_EQ(page.eval(c.script), c.answer);
    auto requests = winapi_testing::shell_requests();
    // Checked before the first request is read, and it also catches a refused call that reached
    // the shell all the same.
    ASSERT_EQ(requests.size(), c.file ? 1u : 0u);
    if (!c.file) continue;
    EXPECT_EQ(requests[0].verb, u"open");
    EXPECT_EQ(requests[0].file, c.file);
    EXPECT_EQ(requests[0].parameters, c.parameters);
    EXPECT_EQ(requests[0].show, SW_SHOWNORMAL);
  }
}

// A page from the network reads and sets no variable and starts no program
// (tests/xdomjs/runtime/script_features_test.cpp has the refusals for every kind of page).
TEST_F(EnvModule, ARemoteDocumentGetsNoVariableAndStartsNothing) {
  // A known value makes all three attempts visible: reading would return it, setting would change
  // it and null would remove it.
  winapi_test::environment_guard x_guard("VELKO_ENV_X", "secret");
  env_page page("https://example.org/page.htm");
  // The refusals do not throw: variable answers undefined, where a local page would get a string,
  // and exec returns the number 13.
  expect_evals(page, {
                         {"typeof E.variable('VELKO_ENV_X')", "undefined"},
                         {"typeof E.variable('VELKO_ENV_X', 'changed')", "undefined"},
                         {"typeof E.variable('VELKO_ENV_X', null)", "undefined"},
                         {"E.exec('/bin/true')", "13"},
                     });
  EXPECT_STREQ(std::getenv("VELKO_ENV_X"), "secret");
}

}  // namespace
