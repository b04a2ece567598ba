// A graphics back end asked for on the command line that does not start is told on the console
// with the engine's reason, and the window shows on the default back end.
#include <gtest/gtest.h>

#include <string>

#include "runner/runner_process.h"

namespace {

TEST(RunnerBackend, AnUnstartedBackEndIsToldAndTheDefaultOneShowsTheWindow) {
  runner_test::app_folder folder;
  folder.write("main.htm", "<html><body><script>console.log('shown main.htm');</script></body></html>\n");
  runner_test::run_result r = folder.run(folder.program(), {"--gfx", "gdi", "main.htm"});
  EXPECT_EQ(r.exit_code, 0) << r.output;
  for (const char* told : {"the GDI+ back end did not start: GdiplusStartup answered 6 (NotImplemented)\n",
                           "warning: the graphics back end asked for did not start; the default one is used\n",
                           "info:script: shown main.htm\n"})
    EXPECT_NE(r.output.find(told), std::string::npos) << told << "\n" << r.output;
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "velko-window-1.png")) << "the window was shown";
}

}  // namespace
