// SVG drawn by the engine against the pixel oracle (the rsvg-convert program, run on the same
// file at the same size, over white): small files covering path commands, shapes, fill rules,
// groups, use, switch, gradients, aspect ratios, transforms and strokes, at their size and twice
// it as images and once inline; text by its ink bounds; a sample of the system's icons at 16 and
// 48 pixels. A pixel differs when a channel differs by more than 16; at most 1 % may differ and
// the ink bounds must agree within a pixel (text: two).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "html/paint/text_paint_fixture.h"
#include "support/source_tree.h"

namespace mswin::testing {
namespace {

constexpr int channel_tolerance = 16;
const char* const oracle_program = "/usr/bin/rsvg-convert";
const char* const icon_folder = "/usr/share/icons/Adwaita/scalable";

gool::argb pixel(gool::bitmap* b, int x, int y) { return b->pixels()[size_t(y) * size_t(b->width()) + size_t(x)]; }

bool differs(gool::argb a, gool::argb b) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > channel_tolerance) return true;
  return false;
}

struct comparison {
  int differing = 0;
  ink_box ours, theirs;
};

ink_box ink_of(gool::bitmap* b) {
  ink_box r;
  for (int y = 0; y < b->height(); ++y)
    for (int x = 0; x < b->width(); ++x)
      if (differs(pixel(b, x, y), 0xFFFFFFFF)) {
        r.left = std::min(r.left, x), r.right = std::max(r.right, x + 1);
        r.top = std::min(r.top, y), r.bottom = std::max(r.bottom, y + 1);
        ++r.count;
      }
  return r;
}

// With `edges_move`, a pixel differs only beyond the span of the oracle's pixels around it.
comparison compare(gool::bitmap* ours, gool::bitmap* theirs, bool edges_move) {
  comparison c;
  for (int y = 0; y < ours->height(); ++y)
    for (int x = 0; x < ours->width(); ++x)
      c.differing += edges_move ? !within_neighbours(ours, theirs, x, y, channel_tolerance)
                                : differs(pixel(ours, x, y), pixel(theirs, x, y));
  c.ours = ink_of(ours);
  c.theirs = ink_of(theirs);
  return c;
}

bool bounds_within(const ink_box& a, const ink_box& b, int slack) {
  if (a.empty() || b.empty()) return a.empty() == b.empty();
  return std::abs(a.left - b.left) <= slack && std::abs(a.top - b.top) <= slack && std::abs(a.right - b.right) <= slack &&
         std::abs(a.bottom - b.bottom) <= slack;
}

std::string describe_comparison(const comparison& c) {
  auto box = [](const ink_box& k) {
    return k.empty() ? std::string("no ink")
                     : std::to_string(k.left) + "," + std::to_string(k.top) + "-" + std::to_string(k.right) + "," +
                           std::to_string(k.bottom);
  };
  return std::to_string(c.differing) + " pixels differ; ink " + box(c.ours) + " against " + box(c.theirs);
}

class SvgOracle : public OnEachBackEnd<TextPaint> {
protected:
  void SetUp() override {
    OnEachBackEnd::SetUp();
    if (!std::filesystem::exists(oracle_program)) GTEST_SKIP() << "no pixel oracle";
    page("<p>x</p>");
  }

  // The oracle's picture of the file at w x h over white, drawn once for both back ends' runs.
  tool::handle<gool::bitmap> oracle(const std::string& path, int w, int h) {
    std::string command = std::string(oracle_program) + " -w " + std::to_string(w) + " -h " + std::to_string(h) +
                          " -b white '" + path + "'";
    static std::map<std::string, std::string> pictures;
    std::string& png = pictures[command];
    if (png.empty()) {
      std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
      if (!pipe) return nullptr;
      char buffer[4096];
      for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) png.append(buffer, n);
    }
    tool::handle<gool::image> img = gool::image::create_from_bytes(
        tool::bytes(reinterpret_cast<const uint8_t*>(png.data()), png.size()), "oracle.png", nullptr);
    if (!img) return nullptr;
    return static_cast<gool::bitmap*>(img->get_drawable(nullptr, {w, h}).ptr());
  }

  // The file shown as an image, drawn at w x h over white.
  tool::handle<gool::bitmap> as_image(const std::string& bytes, int w, int h) {
    tool::handle<gool::image> img = gool::image::create_from_bytes(
        tool::bytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "oracle.svg", doc_.doc.ptr());
    if (!img) return nullptr;
    return paint(w, h, [&](gool::graphics* g) { img->draw(g, gool::rectf{0, 0, float(w), float(h)}, {0, 0, w, h}, 255); });
  }

  // The file's markup inline in a page, at its own size.
  tool::handle<gool::bitmap> inline_in_page(const std::string& bytes, int w, int h) {
    std::string markup = bytes.substr(std::min(bytes.size(), bytes.find("<svg")));
    page("<div style='line-height:0'>" + markup + "</div>", w, h);
    return repaint(w, h);
  }

  // Every drawing of the file within the tolerances.
  void check(const std::string& path, int w, int h, bool text, const std::vector<int>& scales, bool inline_too) {
    std::string bytes = read_file(path);
    ASSERT_FALSE(bytes.empty()) << path;
    for (int scale : scales) {
      int sw = w * scale, sh = h * scale;
      tool::handle<gool::bitmap> theirs = oracle(path, sw, sh);
      ASSERT_TRUE(theirs) << path;
      std::vector<std::pair<const char*, tool::handle<gool::bitmap>>> ours{{"image", as_image(bytes, sw, sh)}};
      if (inline_too && scale == 1) ours.push_back({"inline", inline_in_page(bytes, sw, sh)});
      for (auto& [how, bitmap] : ours) {
        ASSERT_TRUE(bitmap) << path << " " << how;
        // GDI+ at its low quality takes coordinates at pixel centres: its edges lie half a pixel on.
        comparison c = compare(bitmap.ptr(), theirs.ptr(), on_gdiplus());
        std::string where = path.substr(path.rfind('/') + 1) + " " + how + " at " + std::to_string(sw) + "x" +
                            std::to_string(sh) + ": " + describe_comparison(c);
        // GDI+'s half-pixel shift leaves its first row and column half covered: one of each may differ.
        if (!text) {
          EXPECT_LE(c.differing, on_gdiplus() ? sw + sh : sw * sh / 100) << where;
        }
        EXPECT_TRUE(bounds_within(c.ours, c.theirs, text ? 2 : 1)) << where;
      }
    }
  }
};

TEST_P(SvgOracle, SmallFiles) {
  std::string folder = test_source_path("html/paint/svg_oracle");
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  ASSERT_GE(files.size(), 20u);
  for (const std::string& f : files) {
    // GDI+'s pens keep a miter limit of 1: its joins are bevelled where the oracle's are mitred.
    if (on_gdiplus() && f.find("/strokes_miter") != std::string::npos) continue;
    bool text = f.find("/text_") != std::string::npos;
    int w = text ? 96 : 48, h = text ? 32 : 48;
    check(f, w, h, text, text ? std::vector<int>{1} : std::vector<int>{1, 2}, true);
  }
}

TEST_P(SvgOracle, SystemIcons) {
  std::vector<std::string> icons;
  if (std::filesystem::exists(icon_folder))
    for (const auto& entry : std::filesystem::recursive_directory_iterator(icon_folder))
      if (entry.path().extension() == ".svg") icons.push_back(entry.path().string());
  if (icons.size() < 50) GTEST_SKIP() << "the icon theme is not installed";
  std::sort(icons.begin(), icons.end());
  // Fifty spread over the theme.
  size_t step = icons.size() / 50;
  for (size_t i = 0; i < 50; ++i) {
    const std::string& icon = icons[i * step];
    check(icon, 16, 16, false, {1, 3}, false);
  }
}

INSTANTIATE_ON_EACH_BACK_END(SvgOracle);

}  // namespace
}  // namespace mswin::testing
