// `--gfx gdi` runs a page on the GDI+ back end, headless, and its window's picture is the one
// the default back end gives, each channel within a tolerance but for a small share of edge
// pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "runner/runner_process.h"
#include "support/png_files.h"

namespace {

// No text: text reaches GDI+ windows with their Uniscribe analysis.
constexpr const char* boxes_page =
    "<html style='background:rgb(240,240,250)'><body style='margin:0'>"
    "<div style='margin:10px;width:120px;height:40px;background:rgb(200,30,30);border:3px solid navy'></div>"
    "<div style='margin:10px;width:90px;height:50px;border-radius:12px;"
    "background:linear-gradient(to right,rgb(0,120,0),rgb(250,250,0))'></div>"
    "<script>console.log('shown main.htm');</script></body></html>\n";

constexpr int tolerance = 12;
constexpr double differing_share = 0.02;

test_support::png_picture run_page(const std::vector<std::string>& switches, std::string& output) {
  runner_test::app_folder folder;
  folder.write("main.htm", boxes_page);
  std::vector<std::string> arguments = switches;
  arguments.push_back("main.htm");
  runner_test::run_result r = folder.run(folder.program(), arguments);
  EXPECT_EQ(r.exit_code, 0) << r.output;
  output = r.output;
  return test_support::read_png(folder.path() / "velko-window-1.png");
}

TEST(RunnerBackend, GdiPlusShowsThePageAsTheDefaultBackEndDoes) {
  std::string default_output, gdi_output;
  test_support::png_picture d2d = run_page({}, default_output);
  test_support::png_picture gdi = run_page({"--gfx", "gdi"}, gdi_output);
  EXPECT_NE(gdi_output.find("info:script: shown main.htm\n"), std::string::npos) << gdi_output;
  EXPECT_EQ(gdi_output.find("did not start"), std::string::npos) << gdi_output;
  ASSERT_FALSE(d2d.pixels.empty());
  ASSERT_EQ(gdi.width, d2d.width);
  ASSERT_EQ(gdi.height, d2d.height);
  size_t differing = 0;
  for (size_t i = 0; i < d2d.pixels.size(); ++i)
    for (int shift = 0; shift < 32; shift += 8)
      if (std::abs(int(d2d.pixels[i] >> shift & 0xFF) - int(gdi.pixels[i] >> shift & 0xFF)) > tolerance) {
        ++differing;
        break;
      }
  EXPECT_LE(double(differing) / double(d2d.pixels.size()), differing_share) << differing << " pixels differ";
  // The page is there, not a blank client area.
  EXPECT_EQ(gdi.pixels[size_t(30) * size_t(gdi.width) + 60], 0xFFC81E1Eu);
}

}  // namespace
