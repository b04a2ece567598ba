// Shell item pictures against the desktop's own tools on the same files: the icon of a kind is
// the theme picture of the first name the desktop's file information gives it, and a picture
// file shrunk into the square matches the desktop's thumbnailer within a mean of 3 a channel.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "shobjidl.h"
#include "support/png_files.h"
#include "support/run_program.h"
#include "support/temp_folder.h"
#include "windows.h"

namespace {

// Rows run from the top down without padding. Each value has alpha in its top byte and blue in its
// lowest, so pixel (x, y) is bgra[y * width + x].
struct item_pixels {
  int width = 0, height = 0;
  std::vector<uint32_t> bgra;  // premultiplied
};

void item_premultiply(item_pixels& p) {
  for (uint32_t& c : p.bgra) {
    uint32_t a = c >> 24;
    // Adding 127 rounds to the nearest value: alpha 128 and channel 201 give 25855 / 255 = 101,
    // where plain division would give 100.
    auto scale = [a](uint32_t v) { return (v * a + 127) / 255; };
    c = a << 24 | scale(c >> 16 & 0xFF) << 16 | scale(c >> 8 & 0xFF) << 8 | scale(c & 0xFF);
  }
}

// Returns false for a file that is absent or unreadable, which item_theme_icon relies on to move
// on to its next candidate.
bool item_read_png(const std::string& path, item_pixels& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Set between the two libpng calls, this makes the second convert whatever the file holds to
  // four bytes a pixel, matching the uint32_t buffer.
  image.format = PNG_FORMAT_BGRA;
  out.width = int(image.width);
  out.height = int(image.height);
  out.bgra.assign(size_t(out.width) * out.height, 0);
  if (!png_image_finish_read(&image, nullptr, out.bgra.data(), 0, nullptr)) return false;
  item_premultiply(out);
  return true;
}

// A 24-bit bottom-up BMP of the colours.
void item_write_bmp(const std::string& path, int w, int h, uint32_t (*color)(int, int)) {
  // BMP rows are padded to a multiple of four bytes: a width of 3 needs 9 bytes and takes 12.
  int stride = (w * 3 + 3) & ~3;
  std::vector<uint8_t> file(54 + size_t(stride) * h, 0);
  // Writes the lowest byte first, as the format demands, whatever the byte order of the machine.
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = uint8_t(v >> (8 * i));
  };
  file[0] = 'B', file[1] = 'M';
  put32(2, uint32_t(file.size()));
  // Pixels start after the 14-byte file header and the 40-byte information header.
  put32(10, 54);
  put32(14, 40);
  put32(18, uint32_t(w));
  // A positive height means that the bottom row is stored first.
  put32(22, uint32_t(h));
  // One plane and 24 bits a pixel. Both fields are 16 bits wide, and their high bytes are already
  // zero, as is the compression field.
  file[26] = 1, file[28] = 24;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Turns the picture over for the bottom-up order: with h = 240, file row 0 takes its colours
      // from y = 239.
      uint32_t c = color(x, h - 1 - y);
      size_t at = 54 + size_t(y) * stride + size_t(x) * 3;
      file[at] = uint8_t(c), file[at + 1] = uint8_t(c >> 8), file[at + 2] = uint8_t(c >> 16);
    }
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
}

// The item's picture, or the failure.
HRESULT item_image(const std::u16string& path, int size, SIIGBF flags, item_pixels& out) {
  IShellItemImageFactory* item = nullptr;
  HRESULT result = SHCreateItemFromParsingName(path.c_str(), nullptr, IID_IShellItemImageFactory, reinterpret_cast<void**>(&item));
  if (FAILED(result)) {
    EXPECT_EQ(item, nullptr);
    return result;
  }
  // Starts as a non-null value, so that the check after a failure proves GetImage cleared it.
  HBITMAP bitmap = reinterpret_cast<HBITMAP>(1);
  result = item->GetImage(SIZE{size, size}, flags, &bitmap);
  // The bitmap belongs to the caller, so it can be read after the item is gone.
  item->Release();
  if (FAILED(result)) {
    EXPECT_EQ(bitmap, nullptr);
    return result;
  }
  BITMAP info{};
  EXPECT_TRUE(GetObjectW(bitmap, sizeof info, &info));
  EXPECT_EQ(info.bmBitsPixel, 32);
  out.width = info.bmWidth;
  out.height = info.bmHeight;
  out.bgra.assign(size_t(out.width) * out.height, 0);
  BITMAPINFO header{};
  // The negative height asks for rows from the top down, the order item_read_png produces, so both
  // buffers can be compared index by index.
  header.bmiHeader = {sizeof(BITMAPINFOHEADER), out.width, -out.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetDIBits(dc, bitmap, 0, UINT(out.height), out.bgra.data(), &header, DIB_RGB_COLORS), out.height);
  DeleteDC(dc);
  DeleteObject(bitmap);
  return result;
}

// Averages over all four channels, so one pixel that is 12 off in a single channel yields 3. The
// loop runs over a, so b must hold at least as many pixels.
double item_mean_difference(const item_pixels& a, const item_pixels& b) {
  double sum = 0;
  for (size_t i = 0; i < a.bgra.size(); ++i)
    for (int k = 0; k < 32; k += 8) sum += std::abs(int(a.bgra[i] >> k & 0xFF) - int(b.bgra[i] >> k & 0xFF));
  return sum / double(a.bgra.size() * 4);
}

// Cells of 7 by 5 pixels in two opaque colours; (7, 0) gives an odd sum and the first colour, (7,
// 5) an even one and the second. Being opaque, they lose nothing in a BMP without alpha.
uint32_t item_stripes(int x, int y) { return ((x / 7 + y / 5) % 2 ? 0xFFE02010u : 0xFF10A0F0u); }

TEST(ShellItemImages, PicturesShrinkIntoTheSquareAsTheThumbnailerShrinksThem) {
  winapi_test::temp_folder folder;
  std::string png = (folder.path() / "photo.png").string(), bmp = (folder.path() / "scan.bmp").string();
  ASSERT_TRUE(test_support::write_png_file(png, 300, 200, test_support::png_gradient));
  item_write_bmp(bmp, 160, 240, item_stripes);
  for (const std::string& file : {png, bmp})
    for (int size : {64, 48}) {
      SCOPED_TRACE(file + " at " + std::to_string(size));
      std::string oracle = (folder.path() / "oracle.png").string();
      // Removes the result of the previous round, so that a thumbnailer that fails cannot pass
      // with an old picture.
      std::remove(oracle.c_str());
      winapi_test::run_program("/usr/bin/gdk-pixbuf-thumbnailer", {"-s", std::to_string(size), file, oracle});
      item_pixels expected, actual;
      ASSERT_TRUE(item_read_png(oracle, expected)) << "gdk-pixbuf-thumbnailer (libgdk-pixbuf2.0-bin) made no thumbnail";
      // Cuts off the folder and its separator, because wide puts the folder in front again.
      ASSERT_EQ(item_image(folder.wide(file.substr(folder.path().string().size() + 1)), size, SIIGBF_RESIZETOFIT, actual), S_OK);
      EXPECT_EQ(actual.width, expected.width);
      ASSERT_EQ(actual.height, expected.height);
      EXPECT_LT(item_mean_difference(actual, expected), 3.0);
    }
}

// The theme picture of the first of the names that the theme has at that size.
bool item_theme_icon(const std::string& names, int size, item_pixels& out) {
  size_t start = names.find("standard::icon: ");
  if (start == std::string::npos) return false;
  // The label, with its colon and space, is 16 characters long.
  std::string list = names.substr(start + 16);
  for (size_t at = 0; at < list.size();) {
    size_t end = list.find_first_of(",\n", at);
    std::string name = list.substr(at, end - at);
    // Every theme and context is tried for one name before the next name, so an earlier name in a
    // lesser theme beats a later name in Adwaita.
    for (const char* theme : {"Adwaita", "hicolor"})
      for (const char* context : {"mimetypes", "places"})
        if (item_read_png(std::string("/usr/share/icons/") + theme + "/" + std::to_string(size) + "x" + std::to_string(size) + "/" +
                         context + "/" + name + ".png",
                     out))
          return true;
    if (end == std::string::npos || list[end] == '\n') break;
    // Names are parted by a comma and a space: after "application-pdf" the comma is at 15 and the
    // next name starts at 17.
    at = end + 2;
  }
  return false;
}

TEST(ShellItemImages, IconsAreTheThemePicturesTheDesktopNames) {
  winapi_test::temp_folder folder;
  auto write = [&](const char* name, const std::string& bytes) {
    std::ofstream(folder.path() / name, std::ios::binary) << bytes;
  };
  write("report.pdf", "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<<>>\nendobj\n");
  ASSERT_TRUE(test_support::write_png_file((folder.path() / "photo.png").string(), 40, 30, test_support::png_gradient));
  std::filesystem::create_directory(folder.path() / "downloads");
  write("build.sh", "#!/bin/sh\necho built\n");
  // The length is given because the bytes include a zero, which would otherwise end the string.
  write("blob.unknownkind", std::string("\x01\x02\x7f\x00\xfe\xff\x10\x11", 8));
  struct icon_case {
    const char* name;
    // The picture file needs SIIGBF_ICONONLY, since without it the answer would be the picture
    // itself and not the icon of its kind.
    SIIGBF flags;
  } cases[] = {{"report.pdf", SIIGBF_RESIZETOFIT}, {"photo.png", SIIGBF_ICONONLY}, {"downloads", SIIGBF_RESIZETOFIT},
               {"build.sh", SIIGBF_RESIZETOFIT}, {"blob.unknownkind", SIIGBF_RESIZETOFIT}};
  for (const icon_case& c : cases)
    for (int size : {16, 48}) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(size));
      std::string names =
          winapi_test::run_program("/usr/bin/gio", {"info", "-a", "standard::icon", (folder.path() / c.name).string()}).output;
      item_pixels expected, actual;
      ASSERT_TRUE(item_theme_icon(names, size, expected)) << names;
      ASSERT_EQ(item_image(folder.wide(c.name), size, c.flags, actual), S_OK);
      ASSERT_EQ(actual.width, size);
      ASSERT_EQ(actual.height, size);
      // Exact equality is possible here because the theme has a picture of the very size asked
      // for, so nothing is scaled.
      EXPECT_EQ(actual.bgra, expected.bgra) << names;
    }
}

TEST(ShellItemImages, WhatCannotBeShownGivesNoBitmap) {
  winapi_test::temp_folder folder;
  ASSERT_TRUE(test_support::write_png_file((folder.path() / "small.png").string(), 30, 20, test_support::png_gradient));
  std::string small;
  {
    std::ifstream in(folder.path() / "small.png", std::ios::binary);
    small.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_TRUE(test_support::write_huge_header_png((folder.path() / "huge.png").string()));
  // The first half keeps the PNG signature, so the failure has to come from reading further.
  std::ofstream(folder.path() / "cut.png", std::ios::binary) << small.substr(0, small.size() / 2);
  // Just the 14-byte file header, with its length given because of the zeros inside; the
  // information header it promises never follows.
  std::ofstream(folder.path() / "cut.bmp", std::ios::binary) << std::string("BM\x36\x10\0\0\0\0\0\0\x36\0\0\0", 14);
  item_pixels p;
  EXPECT_LT(item_image(folder.wide("missing.png"), 32, SIIGBF_RESIZETOFIT, p), 0);
  for (const char* name : {"huge.png", "cut.png", "cut.bmp"}) EXPECT_LT(item_image(folder.wide(name), 32, SIIGBF_RESIZETOFIT, p), 0) << name;
  // The icon depends on the kind of file, so a picture that cannot be decoded still has one.
  EXPECT_EQ(item_image(folder.wide("huge.png"), 32, SIIGBF_ICONONLY, p), S_OK) << "its icon is still known";

  std::u16string backslashed = folder.wide("small.png");
  for (char16_t& c : backslashed)
    if (c == u'/') c = u'\\';
  item_pixels forward, back;
  ASSERT_EQ(item_image(folder.wide("small.png"), 64, SIIGBF_RESIZETOFIT, forward), S_OK);
  ASSERT_EQ(item_image(backslashed, 64, SIIGBF_RESIZETOFIT, back), S_OK);
  EXPECT_EQ(forward.width, 30) << "a picture that fits is not enlarged";
  EXPECT_EQ(forward.bgra, back.bgra);

  void* none = reinterpret_cast<void*>(1);
  // The file exists, so the error is about the interface asked for and not about the path.
  EXPECT_EQ(SHCreateItemFromParsingName(folder.wide("small.png").c_str(), nullptr, IID_IImageList, &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
}

}  // namespace
