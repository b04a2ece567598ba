/*
 * Asks the shell for the icon index of a path and draws the icons behind such indexes.
 * icon_index() wraps SHGetFileInfoW and supplies the indexes that the tests compare and draw. The
 * image lists are reached in two ways: through ordinal 727 of shell32.dll, loaded with libuv, and
 * through SHGetImageList. An index is only a number into these lists, so the drawing test ties the
 * two halves together.
 */
#include <gtest/gtest.h>
#include <uv.h>

#include "commctrl.h"
#include "commoncontrols.h"
#include "winapi/cursors/icon_pixels.h"
#include "support/temp_folder.h"
#include "windows.h"

namespace {

// -1 stands for a failed call, because 0 is a valid index, that of the generic document. By
// default the attributes describe the file and it need not exist; passing 0 as flags makes the
// call look at the real path.
int icon_index(const char16_t* path, DWORD attributes, UINT flags = SHGFI_USEFILEATTRIBUTES) {
  SHFILEINFOW info{};
  DWORD_PTR list = SHGetFileInfoW(path, attributes, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON | flags);
  return list ? info.iIcon : -1;
}

TEST(ShellFileIcons, OneIndexPerKindOfFile) {
  // With 64-bit handles: 8 + 4 + 4, then 260 and 80 characters of two bytes each, 520 + 160.
  EXPECT_EQ(sizeof(SHFILEINFOW), 696u);
  int text = icon_index(u"C:\\notes.txt", FILE_ATTRIBUTE_NORMAL);
  EXPECT_GE(text, 0);
  EXPECT_EQ(icon_index(u"other.TXT", FILE_ATTRIBUTE_NORMAL), text) << "extensions ignore letter case";
  // "folder.txt" is marked as a directory, which must count for more than its extension.
  struct {
    const char16_t* path;
    DWORD attributes;
  } others[] = {{u"picture.png", FILE_ATTRIBUTE_NORMAL},
                {u"folder.txt", FILE_ATTRIBUTE_DIRECTORY},
                {u"..", FILE_ATTRIBUTE_DEVICE},
                {u"no-extension", FILE_ATTRIBUTE_NORMAL}};
  for (auto& o : others) EXPECT_NE(icon_index(o.path, o.attributes), text) << o.attributes;
  EXPECT_EQ(icon_index(u"no-extension", FILE_ATTRIBUTE_NORMAL), 0) << "unknown types get the generic document";
}

TEST(ShellFileIcons, WithoutAttributesTheFileMustExist) {
  winapi_test::temp_folder folder;
  EXPECT_EQ(icon_index(folder.wide("missing.txt").c_str(), 0, 0), -1);
  // A real folder gets the same index as a made-up name with the directory attribute.
  EXPECT_EQ(icon_index(folder.wide().c_str(), 0, 0), icon_index(u"x", FILE_ATTRIBUTE_DIRECTORY));
  SHFILEINFOW info{};
  EXPECT_EQ(SHGetFileInfoW(u"a.txt", 0, &info, sizeof info, SHGFI_USEFILEATTRIBUTES), 0u) << "only the index is answered";
}

TEST(ShellFileIcons, ImageListsThroughOrdinal727) {
  uv_lib_t shell32;
  ASSERT_EQ(uv_dlopen("shell32.dll", &shell32), 0);
  void* address = nullptr;
  // Windows takes a small number in place of the name's pointer as an ordinal; it is never read as
  // text.
  ASSERT_EQ(uv_dlsym(&shell32, reinterpret_cast<const char*>(uintptr_t(727)), &address), 0);
  auto get = reinterpret_cast<HRESULT (*)(int, REFIID, void**)>(address);
  struct {
    int code, size;
  } lists[] = {{SHIL_LARGE, 32}, {SHIL_SMALL, 16}, {SHIL_EXTRALARGE, 48}, {SHIL_JUMBO, 256}};
  for (auto& l : lists) {
    IImageList* list = nullptr;
    ASSERT_EQ(get(l.code, IID_IImageList, reinterpret_cast<void**>(&list)), S_OK);
    int cx = 0, cy = 0;
    EXPECT_TRUE(ImageList_GetIconSize(reinterpret_cast<HIMAGELIST>(list), &cx, &cy));
    EXPECT_EQ(cx, l.size);
    EXPECT_EQ(cy, l.size);
    // Each list handed out carries a reference that the caller gives back.
    list->Release();
  }
  void* none = nullptr;
  EXPECT_EQ(get(9, IID_IImageList, &none), E_INVALIDARG);
  EXPECT_EQ(get(SHIL_SMALL, IID_IUnknown, &none), S_OK);
  uv_dlclose(&shell32);
}

TEST(ShellFileIcons, DrawingAnIconAndItsMask) {
  IImageList* list = nullptr;
  ASSERT_EQ(SHGetImageList(SHIL_SMALL, IID_IImageList, reinterpret_cast<void**>(&list)), S_OK);
  auto handle = reinterpret_cast<HIMAGELIST>(list);
  for (int index : {icon_index(u"a.txt", FILE_ATTRIBUTE_NORMAL), icon_index(u"b", FILE_ATTRIBUTE_DIRECTORY), 0}) {
    SCOPED_TRACE(index);
    // The image starts transparent and the mask white, so untouched pixels can be told from the
    // opaque black that the mask draws.
    icon_pixels::target image(16, 16, 0), mask(16, 16, 0xFFFFFFFF);
    ASSERT_TRUE(ImageList_DrawEx(handle, index, image.dc, 0, 0, 16, 16, CLR_NONE, CLR_NONE, ILD_NORMAL));
    ASSERT_TRUE(ImageList_DrawEx(handle, index, mask.dc, 0, 0, 16, 16, CLR_NONE, CLR_NONE, ILD_MASK));
    int opaque = 0;
    for (int i = 0; i < 256; ++i) {
      uint32_t p = image.bits[i], a = p >> 24;
      // With premultiplied alpha no colour can exceed the alpha; red is the one tested.
      ASSERT_LE(p >> 16 & 0xFF, a) << "premultiplied";
      ASSERT_EQ(mask.bits[i] == 0xFF000000u, a != 0) << "the mask covers what the image drew";
      opaque += a == 255;
    }
    // More than 16 of the 256 pixels, so an almost empty picture does not pass.
    EXPECT_GT(opaque, 16);
  }
  icon_pixels::target t(4, 4, 0);
  // An index past the end of the list is refused.
  EXPECT_FALSE(ImageList_DrawEx(handle, 100000, t.dc, 0, 0, 4, 4, CLR_NONE, CLR_NONE, ILD_NORMAL));
}

}  // namespace
