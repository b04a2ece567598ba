/*
 * Loads cursor, icon and animation files through LoadCursorFromFileA and checks the pixels, hot
 * spots and errors that result. Most files are built in memory by the fixtures, written to a
 * temporary folder and loaded from there; one is made by ImageMagick's convert. Still pictures are
 * read back with icon_pixels::read, while animation steps are drawn into an icon_pixels::target,
 * because the step is an argument of DrawIconEx.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "winapi/cursors/cursor_fixtures.h"
#include "winapi/cursors/icon_pixels.h"
#include "support/temp_folder.h"
#include "windows.h"

namespace {

using namespace cursor_fixtures;

class CursorFile : public ::testing::Test {
protected:
  // Each call overwrites the same file, and its name has no extension, so the kind of file can
  // only be told from its bytes.
  HCURSOR load(const std::vector<uint8_t>& bytes) {
    std::string path = (folder.path() / "file").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return LoadCursorFromFileA(path.c_str());
  }
  winapi_test::temp_folder folder;
};

TEST_F(CursorFile, EveryDepthDecodesColoursMaskAndHotSpot) {
  for (int bits : {1, 4, 8, 24, 32}) {
    SCOPED_TRACE("bits " + std::to_string(bits));
    HCURSOR c = load(directory({solid(8, 0xFF3366CC, bits, 5, 6)}));
    ASSERT_NE(c, nullptr);
    icon_pixels::read_icon r = icon_pixels::read(c);
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(r.is_icon);
    EXPECT_EQ(r.width, 8);
    EXPECT_EQ(r.hot_x, 5);
    EXPECT_EQ(r.hot_y, 6);
    EXPECT_EQ(r.at(3, 3), 0xFF3366CCu);
    EXPECT_EQ(r.at(0, 2) >> 24, 0u) << "the masked column is transparent";
    EXPECT_TRUE(DestroyCursor(c));
  }
}

TEST_F(CursorFile, AlphaStaysStraightAndTheNearestSizeIsTaken) {
  picture semi = solid(32, 0x80402010);
  // The wanted size stands between a smaller and a larger picture, so taking the first, the last
  // or the largest would fail.
  HCURSOR c = load(directory({solid(16, 0xFF0000FF), semi, solid(48, 0xFF00FF00)}));
  icon_pixels::read_icon r = icon_pixels::read(c);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.width, 32) << "the system cursor size";
  EXPECT_EQ(r.at(10, 10), 0x80402010u);
  DestroyCursor(c);
}

TEST_F(CursorFile, AnIconFilePointsWithItsCentre) {
  // The entry carries 3, 3 where a cursor file keeps its hot spot; in an icon file (type 1) that
  // must be ignored in favour of 16 / 2 = 8.
  HCURSOR c = load(directory({solid(16, 0xFFFFFFFF, 32, 3, 3)}, 1));
  icon_pixels::read_icon r = icon_pixels::read(c);
  EXPECT_EQ(r.hot_x, 8);
  EXPECT_EQ(r.hot_y, 8);
  DestroyCursor(c);
}

TEST_F(CursorFile, AnimationStepsFollowTheSequence) {
  auto red = directory({solid(8, 0xFFFF0000)}), blue = directory({solid(8, 0xFF0000FF)});
  HCURSOR c = load(animation({red, blue}, 3, 10, {5, 6, 7}, {1, 0, 1}));
  ASSERT_NE(c, nullptr);
  icon_pixels::target t(8, 8, 0);
  // The sequence {1, 0, 1} gives blue, red, blue; step 3 lies past the three steps and must still
  // draw, in blue.
  const uint32_t expected[] = {0xFF0000FF, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF};
  for (UINT step = 0; step < 4; ++step) {
    ASSERT_TRUE(DrawIconEx(t.dc, 0, 0, c, 0, 0, step, nullptr, DI_NORMAL));
    EXPECT_EQ(t.at(4, 4), expected[step]) << "step " << step;
  }
  DestroyCursor(c);
}

TEST_F(CursorFile, PngPicturesFromImageMagick) {
  std::string ico = (folder.path() / "made.ico").string();
  std::string command = "/usr/bin/convert -size 256x256 'xc:rgba(0,0,255,0.5)' " + ico + " 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  HCURSOR c = LoadCursorFromFileA(ico.c_str());
  icon_pixels::read_icon r = icon_pixels::read(c);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.width, 256);
  EXPECT_EQ(r.at(100, 100) & 0x00FFFFFF, 0x0000FFu);
  // Half of 255 is 127.5, so the tolerance lets the converter round either way.
  EXPECT_NEAR(int(r.at(100, 100) >> 24), 128, 1);
  DestroyCursor(c);
}

TEST_F(CursorFile, DamagedFilesAreRefused) {
  std::vector<uint8_t> cur = directory({solid(8, 0xFF112233, 4)});
  std::vector<uint8_t> ani = animation({cur}, 2, 1, {}, {0, 0});
  // Cut at about forty places through each file (the file system makes every load slow).
  for (const auto* file : {&cur, &ani})
    for (size_t n = 0; n < file->size(); n += file->size() / 40 + 1) {
      // The cursor file has 190 bytes (6 + 16 of directory, 168 of picture), so n goes 0, 5, 10
      // and so on up to 185.
      std::vector<uint8_t> prefix(file->begin(), file->begin() + long(n));
      HCURSOR c = load(prefix);
      if (c) DestroyCursor(c);  // a prefix may still hold a whole picture; it must not crash
    }
  struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"not a cursor", {'G', 'I', 'F', '8', '9', 'a'}},
      {"sequence past the frames", animation({cur}, 2, 1, {}, {0, 1})},
      {"no frames", animation({}, 1, 1, {}, {})},
  };
  std::vector<uint8_t> huge = cur;
  // The picture starts at byte 22, after the 6-byte header and one 16-byte entry. Values are
  // little-endian: 0x30, 0x75 is 0x7530. The height counts colour and mask rows together, so 60000
  // means 30000 rows of picture.
  huge[22 + 4] = 0x30, huge[22 + 5] = 0x75;  // biWidth 30000
  huge[22 + 8] = 0x60, huge[22 + 9] = 0xEA;  // biHeight 60000
  for (auto& c : cases) {
    SetLastError(0);
    EXPECT_EQ(load(c.bytes), nullptr) << c.name;
    EXPECT_EQ(GetLastError(), DWORD(ERROR_BAD_FORMAT)) << c.name;
  }
  EXPECT_EQ(load(huge), nullptr) << "a picture of 30000 x 30000 is refused, not allocated";
  EXPECT_EQ(LoadCursorFromFileA((folder.path() / "missing.cur").string().c_str()), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

}  // namespace
