// The video control's renderer filter fed by hand: the media types it takes, the formats it
// refuses, and 2 x 2 samples of each RGB layout shown upright whichever way their rows run.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "html/behaviors/builtin_behaviors.h"
#include "html/behaviors/ds_video_ctl.h"
#include "html/dom/element.h"
#include "html/paint/page_paint_fixture.h"
#include "memory_sample.h"

namespace {

using html::behavior::ds_video_ctl;
using html::behavior::VideoRenderer;

// A video type of the subtype and format whose picture header says width x height.
CMediaType video_type(const GUID& subtype, int width, int height, const GUID& format = FORMAT_VideoInfo,
                      DWORD header_size = sizeof(BITMAPINFOHEADER), size_t block = sizeof(VIDEOINFOHEADER2)) {
  std::vector<uint8_t> bytes(block);
  BITMAPINFOHEADER header{};
  header.biSize = header_size;
  header.biWidth = width;
  header.biHeight = height;
  // The bitmap header lies further into the second video header than into the first. A format GUID
  // that is neither of the two gets the first layout.
  size_t at = IsEqualGUID(format, FORMAT_VideoInfo2) ? offsetof(VIDEOINFOHEADER2, bmiHeader) : offsetof(VIDEOINFOHEADER, bmiHeader);
  // A block too short for the whole header stays zeroed, so that nothing is written past its end:
  // with 60 bytes the header would have to run from 48 to 88, and it is left out.
  if (at + sizeof header <= block) std::memcpy(bytes.data() + at, &header, sizeof header);
  AM_MEDIA_TYPE t{};
  t.majortype = MEDIATYPE_Video;
  t.subtype = subtype;
  t.formattype = format;
  t.cbFormat = ULONG(block);
  t.pbFormat = block ? bytes.data() : nullptr;
  // CMediaType copies the format block, which matters because `bytes` is gone once this returns.
  return CMediaType(t);
}

class VideoRendererFilter : public mswin::testing::PagePaintFixture {
protected:
  void SetUp() override {
    PagePaintFixture::SetUp();
    html::register_builtin_behaviors();
    page("<video id=v></video>");
    control = static_cast<ds_video_ctl*>(doc_.by_id(u"v")->find_behavior(tool::chars("video")));
    ASSERT_TRUE(control);
    filter = new VideoRenderer(control.ptr());
    // This reference is the fixture's own and is given back in TearDown, so the filter outlives
    // whatever a test does to its owner.
    filter->AddRef();
  }
  void TearDown() override {
    filter->Release();
    PagePaintFixture::TearDown();
  }
  tool::handle<ds_video_ctl> control;
  VideoRenderer* filter = nullptr;
};

TEST_F(VideoRendererFilter, TakesTheVideoSubtypesItConverts) {
  struct type_case {
    const char* what;
    CMediaType type;
    HRESULT checked;
  } cases[] = {
      {"I420", video_type(MEDIASUBTYPE_I420, 4, 4), S_OK},
      {"YV12 in a second header", video_type(MEDIASUBTYPE_YV12, 4, 4, FORMAT_VideoInfo2), S_OK},
      {"RGB565", video_type(MEDIASUBTYPE_RGB565, 4, -4), S_OK},
      {"a subtype without a converter", video_type(MEDIATYPE_Video, 4, 4), E_FAIL},
      {"another format block", video_type(MEDIASUBTYPE_I420, 4, 4, MEDIATYPE_Video), E_FAIL},
  };
  for (type_case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(filter->CheckMediaType(&c.type), c.checked);
  }
  EXPECT_EQ(filter->CheckMediaType(nullptr), E_POINTER);
  CMediaType audio = video_type(MEDIASUBTYPE_I420, 4, 4);
  // Any major type other than MEDIATYPE_Video serves here; the subtype stays a valid one, so the
  // refusal can come only from the major type.
  audio.majortype = MEDIASUBTYPE_I420;
  EXPECT_EQ(filter->CheckMediaType(&audio), E_FAIL);
  // Headers that are missing or of another size are refused.
  CMediaType short_block = video_type(MEDIASUBTYPE_I420, 4, 4, FORMAT_VideoInfo, 40, 60);
  // The block is long enough here and only biSize is off, 44 where a BITMAPINFOHEADER has 40.
  CMediaType wrong_size = video_type(MEDIASUBTYPE_I420, 4, 4, FORMAT_VideoInfo, 44);
  // A width of 6 differs from the 4 used above, so finding it in the control shows that the header
  // was read at the second layout's offset.
  CMediaType second = video_type(MEDIASUBTYPE_I420, 6, 2, FORMAT_VideoInfo2);
  EXPECT_EQ(filter->SetMediaType(&short_block), E_INVALIDARG);
  EXPECT_EQ(filter->SetMediaType(&wrong_size), E_INVALIDARG);
  EXPECT_TRUE(SUCCEEDED(filter->SetMediaType(&second)));
  EXPECT_EQ(control->format.biWidth, 6);
  EXPECT_EQ(control->color_space, gool::color_space_iyuv);
}

TEST_F(VideoRendererFilter, ShowsRgbPicturesUprightWhicheverWayTheirRowsRun) {
  // Red in the first row of the sample, blue in the second.
  struct layout_case {
    const char* what;
    const GUID& subtype;
    // As in any DIB header, a negative height means that the first row in memory is the top one,
    // and a positive height that it is the bottom one.
    int height;
    // RGB32 pixels are blue, green, red and a spare byte, so 0, 0, 255, 0 is red. The RGB24 rows
    // are red first and unpadded, two pixels in 6 bytes. The RGB565 bytes 0x00, 0xF8 make the word
    // 0xF800, whose five red bits widen to 0xF8.
    std::vector<uint8_t> rows;
    gool::argb top, bottom;
  } cases[] = {
      {"RGB32 top down", MEDIASUBTYPE_RGB32, -2, {0, 0, 255, 0, 0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0}, 0xFF0000, 0xFF},
      {"RGB32 bottom up", MEDIASUBTYPE_RGB32, 2, {0, 0, 255, 0, 0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0}, 0xFF, 0xFF0000},
      {"RGB24 red first, top down", MEDIASUBTYPE_RGB24, -2, {255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255}, 0xFF0000, 0xFF},
      {"RGB24 bottom up", MEDIASUBTYPE_RGB24, 2, {255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255}, 0xFF, 0xFF0000},
      {"RGB565 bottom up", MEDIASUBTYPE_RGB565, 2, {0x00, 0xF8, 0x00, 0xF8, 0x1F, 0x00, 0x1F, 0x00}, 0xF8, 0xF80000},
  };
  for (layout_case& c : cases) {
    SCOPED_TRACE(c.what);
    CMediaType type = video_type(c.subtype, 2, c.height);
    ASSERT_TRUE(SUCCEEDED(filter->SetMediaType(&type)));
    winapi_testing::memory_sample sample;
    sample.bytes = c.rows;
    ASSERT_TRUE(SUCCEEDED(filter->DoRenderSample(&sample)));
    // The reported size stays empty although a frame exists, because the sample came by hand and
    // the control has no loaded video.
    EXPECT_EQ(control->get_frame_size(), gool::size{}) << "nothing loaded";
    ASSERT_TRUE(control->frame);
    EXPECT_EQ(control->frame->get_size(), (gool::size{2, 2}));
    tool::slice<gool::argb> pixels = control->frame->pixels();
    // In a 2 x 2 picture, index 0 is the top left pixel and index 3 the bottom right one. The mask
    // drops the alpha byte, which the cases don't state.
    EXPECT_EQ(pixels[0] & 0xFFFFFF, c.top);
    EXPECT_EQ(pixels[3] & 0xFFFFFF, c.bottom);
  }
  // A declared size past what pictures may hold makes no frame.
  CMediaType huge = video_type(MEDIASUBTYPE_RGB32, 100000, -100000);
  // The type itself is accepted; the size takes effect only when a sample arrives.
  ASSERT_TRUE(SUCCEEDED(filter->SetMediaType(&huge)));
  winapi_testing::memory_sample small;
  small.bytes.resize(64);
  // The sample still counts as rendered, but the frame left by the last layout case must be gone
  // afterwards.
  EXPECT_TRUE(SUCCEEDED(filter->DoRenderSample(&small)));
  EXPECT_FALSE(control->frame);
  // Once its owner let go, a sample is refused.
  filter->owner = nullptr;
  winapi_testing::memory_sample late;
  late.bytes.resize(16);
  EXPECT_EQ(filter->DoRenderSample(&late), E_FAIL);
}

}  // namespace
