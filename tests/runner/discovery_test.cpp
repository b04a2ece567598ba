// Where velko finds the application, in its order: an archive appended to the program, a file
// named on the command line, a well-known name beside the program (only without arguments),
// else the built-in about page. Each fixture says what it is when it runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/runner_process.h"
#include "support/source_tree.h"

namespace {

using runner_test::app_folder;

std::string script(const char* name) { return std::string("console.log('ran ") + name + "');\n"; }
std::string document_with_root(const std::string& root, const char* name) {
  return root + "<body><p>" + name + "</p><script>console.log('shown " + name + "');</script></body></html>\n";
}
std::string document(const char* name) { return document_with_root("<html>", name); }

struct discovery_case {
  const char* name;
  std::vector<std::pair<std::string, std::string>> beside;   // files beside the program
  std::vector<std::pair<std::string, std::string>> archive;  // files of the appended archive
  std::string appended;                                      // raw bytes appended instead
  std::vector<std::string> arguments;
  const char* printed;  // what the application that ran says; null: the about page, silent
};

// The run's first window image: its width and height, zeros when none was written.
std::pair<uint32_t, uint32_t> first_window_image(const app_folder& folder) {
  std::string head = read_file((folder.path() / "velko-window-1.png").string()).substr(0, 24);
  if (head.size() < 24 || head.compare(12, 4, "IHDR") != 0) return {0, 0};
  auto word = [&](size_t at) {
    uint32_t w = 0;
    for (size_t i = 0; i < 4; ++i) w = w << 8 | uint8_t(head[at + i]);
    return w;
  };
  return {word(16), word(20)};
}

void run_case(const discovery_case& c) {
  app_folder folder;
  for (const auto& [file, content] : c.beside) folder.write(file, content);
  for (const auto& [file, content] : c.archive) folder.write("packed/" + file, content);
  std::filesystem::path program = !c.archive.empty()    ? folder.program_with_archive(folder.path() / "packed")
                                  : !c.appended.empty() ? folder.program_with_bytes(c.appended)
                                                        : folder.program();
  runner_test::run_result r = folder.run(program, c.arguments);
  EXPECT_EQ(r.exit_code, 0) << c.name << "\n" << r.output;
  if (c.printed)
    EXPECT_NE(r.output.find(std::string("info:script: ") + c.printed + "\n"), std::string::npos) << c.name << "\n" << r.output;
  else
    EXPECT_EQ(r.output.find("info:script:"), std::string::npos) << c.name << " shows the about page\n" << r.output;
  EXPECT_EQ(r.output.find("error:"), std::string::npos) << c.name << "\n" << r.output;
  bool windowed = !c.printed || std::string(c.printed).rfind("shown", 0) == 0;
  EXPECT_EQ(first_window_image(folder).first != 0, windowed) << c.name << ": a window is shown until closed";
}

TEST(RunnerDiscovery, ScriptsWinInTheirPlaceOfTheOrder) {
  const discovery_case cases[] = {
      {"an archived run.js before its main.htm and the files beside",
       {{"main.htm", document("main.htm beside")}, {"run.js", script("run.js beside")}},
       {{"run.js", script("archived run.js")}, {"main.htm", document("archived main.htm")}},
       "",
       {},
       "ran archived run.js"},
      {"run.js first of the names beside", {{"main.htm", document("main.htm")}, {"run.js", script("run.js")}}, {}, "", {},
       "ran run.js"},
      {"a script argument before a document argument", {{"a.js", script("a.js")}, {"b.htm", document("b.htm")}}, {}, "",
       {"a.js", "b.htm"}, "ran a.js"},
      {"a trailer whose length exceeds the file", {{"run.js", script("run.js")}}, {}, runner_test::archive_trailer(0xFFFFFF00u),
       {}, "ran run.js"},
      {"an archive damaged after its magic", {{"run.js", script("run.js")}}, {},
       std::string("QAr\0", 4) + std::string(60, '\xFF') + runner_test::archive_trailer(64), {}, "ran run.js"},
  };
  for (const discovery_case& c : cases) run_case(c);
}

TEST(RunnerDiscovery, ArchivedDocumentsShowInTheWindowUntilItCloses) {
  const discovery_case cases[] = {
      {"an archived main.htm", {{"main.htm", document("main.htm beside")}}, {{"main.htm", document("archived main.htm")}},
       "", {}, "shown archived main.htm"},
      {"an archive without main.htm or index.htm falls back beside the program",
       {{"main.htm", document("main.htm beside")}}, {{"notes.txt", "no application"}}, "", {}, "shown main.htm beside"},
  };
  for (const discovery_case& c : cases) run_case(c);
}

TEST(RunnerDiscovery, DocumentFilesShowInTheWindowUntilItCloses) {
  const discovery_case cases[] = {
      {"a folder named main.htm is passed over", {{"main.htm/x", "x"}, {"index.htm", document("index.htm")}}, {}, "", {},
       "shown index.htm"},
      {"a document argument after a missing script", {{"b.htm", document("b.htm")}}, {}, "", {"missing.js", "b.htm"},
       "shown b.htm"},
      {"an empty file, which loads no document and so no root", {{"empty.html", ""}}, {}, "", {"empty.html"}, nullptr},
  };
  for (const discovery_case& c : cases) run_case(c);
}

TEST(RunnerDiscovery, AboutPageWhenNoArgumentQualifies) {
  const discovery_case cases[] = {
      {"--debug alone beside main.htm", {{"main.htm", document("main.htm")}}, {}, "", {"--debug"}, nullptr},
      {"an extension in capitals", {{"PAGE.HTM", document("PAGE.HTM")}}, {}, "", {"PAGE.HTM"}, nullptr},
  };
  for (const discovery_case& c : cases) run_case(c);
}

// Documents and scripts named that do not exist are told on the console; switches are not.
TEST(RunnerDiscovery, TheAboutPageNamesTheFilesNotFound) {
  app_folder folder;
  runner_test::run_result r = folder.run(folder.program(), {"missing.htm", "--debug", "gone.js"});
  EXPECT_EQ(r.exit_code, 0) << r.output;
  for (const char* name : {"missing.htm", "gone.js"}) {
    std::string told = "warning: the file " + (folder.path() / name).string() + " was not found\n";
    EXPECT_NE(r.output.find(told), std::string::npos) << name << "\n" << r.output;
  }
  EXPECT_EQ(r.output.find("--debug"), std::string::npos) << r.output;
  EXPECT_NE(first_window_image(folder).first, 0u) << "the about page is shown";
}

// A root "window-state" is the document's to apply: maximized stays maximized, where the
// runner's own showing would have put the window back in its normal place and size; hidden
// stays hidden, and the headless run, having nothing to show, closes it and ends.
TEST(RunnerDiscovery, RootWindowStateIsLeftToTheDocument) {
  app_folder normal, maximized, hidden;
  normal.write("main.htm", "<html><body>normal</body></html>");
  maximized.write("main.htm", "<html window-state=\"maximized\"><body>maximized</body></html>");
  hidden.write("main.htm", document_with_root("<html window-state=\"hidden\">", "hidden"));
  ASSERT_EQ(normal.run(normal.program(), {}).exit_code, 0);
  ASSERT_EQ(maximized.run(maximized.program(), {}).exit_code, 0);
  auto [normal_width, normal_height] = first_window_image(normal);
  auto [maximized_width, maximized_height] = first_window_image(maximized);
  EXPECT_GT(normal_width, 0u);
  EXPECT_GT(maximized_width * maximized_height, normal_width * normal_height);
  runner_test::run_result r = hidden.run(hidden.program(), {});
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_NE(r.output.find("info:script: shown hidden\n"), std::string::npos) << r.output;
  EXPECT_EQ(first_window_image(hidden).first, 0u) << "nothing was shown";
}

}  // namespace
