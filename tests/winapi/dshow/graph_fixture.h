// A filter graph with a renderer that records what reaches it: the media type it connected with,
// every sample's bytes and times, and the streaming calls, on the manual clock; and the oracle
// programs run on the same fixture.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "dshow.h"
#include "oleauto.h"
#include "streams.h"
#include "support/build_tree.h"
#include "support/eventually.h"
#include "support/run_program.h"
#include "winapi/audio/disk_capture.h"
#include "winapi/dshow/media_oracles.h"
#include "winapi_testing.h"

namespace winapi_test {

// Tests build a graph, give it a recording_renderer and read back what reached it. Connecting goes
// through CheckMediaType and then SetMediaType; streaming then hands each sample to
// DoRenderSample, which stores a copy under a mutex so that the test can count while samples still
// arrive. The fixture's calls have an order: SetUp, add_renderer, render, then play_through or a
// Run of the test's own. The renderer pointer is null until add_renderer, and play_through uses it
// unchecked.
struct recorded_sample {
  std::vector<uint8_t> bytes;
  REFERENCE_TIME start = 0;
};

class recording_renderer : public CBaseVideoRenderer {
 public:
  explicit recording_renderer(std::vector<GUID> accepted)
      : CBaseVideoRenderer(CLSID_VideoRenderer, u"recording renderer", nullptr, nullptr), accepted_(std::move(accepted)) {}

  HRESULT CheckMediaType(const CMediaType* type) override {
    if (!type) return E_POINTER;
    // The length check is what lets SetMediaType copy the bitmap header without a check of its
    // own.
    if (!IsEqualGUID(*type->Type(), MEDIATYPE_Video) || !IsEqualGUID(*type->FormatType(), FORMAT_VideoInfo) ||
        type->FormatLength() < sizeof(VIDEOINFOHEADER))
      return E_FAIL;
    for (const GUID& g : accepted_)
      if (IsEqualGUID(g, *type->Subtype())) return S_OK;
    return E_FAIL;
  }
  HRESULT SetMediaType(const CMediaType* type) override {
    subtype = *type->Subtype();
    // The header starts at byte 48 and takes 40, so it ends at 88, the full size of a
    // VIDEOINFOHEADER.
    std::memcpy(&header, type->Format() + offsetof(VIDEOINFOHEADER, bmiHeader), sizeof header);
    return S_OK;
  }
  HRESULT DoRenderSample(IMediaSample* sample) override {
    inside = true;
    BYTE* bytes = nullptr;
    if (FAILED(sample->GetPointer(&bytes))) return E_FAIL;
    recorded_sample r;
    // The actual length counts the valid bytes, which can be fewer than the buffer holds. They are
    // copied because the buffer may be reused once the sample is released.
    r.bytes.assign(bytes, bytes + sample->GetActualDataLength());
    REFERENCE_TIME end = 0;
    sample->GetTime(&r.start, &end);
    {
      std::lock_guard<std::mutex> guard(lock);
      samples.push_back(std::move(r));
    }
    // Sleeps after the lock is released, so count() is not held up while a slow renderer keeps
    // "inside" true.
    if (slow) std::this_thread::sleep_for(std::chrono::milliseconds(30));
    inside = false;
    return S_OK;
  }
  HRESULT OnStartStreaming() override {
    calls += "start ";
    return CBaseVideoRenderer::OnStartStreaming();
  }
  HRESULT EndOfStream() override {
    calls += "end ";
    return CBaseVideoRenderer::EndOfStream();
  }
  HRESULT OnStopStreaming() override {
    calls += IsEndOfStream() ? "stop(ended) " : "stop ";
    return S_OK;
  }
  size_t count() {
    std::lock_guard<std::mutex> guard(lock);
    return samples.size();
  }

  GUID subtype{};
  BITMAPINFOHEADER header{};
  // Guards samples, which DoRenderSample appends to while a test may be counting.
  std::mutex lock;
  std::vector<recorded_sample> samples;
  // One word per call, in order, each with a trailing space: a stream stopped before its end can
  // read "start stop ".
  std::string calls;
  std::atomic<bool> inside{false};
  std::atomic<bool> slow{false};

 private:
  std::vector<GUID> accepted_;
};

// The order does not matter to CheckMediaType, which takes a subtype found anywhere in the list.
inline const std::vector<GUID>& every_subtype() {
  static const std::vector<GUID> all = {MEDIASUBTYPE_I420, MEDIASUBTYPE_NV12, MEDIASUBTYPE_YUY2, MEDIASUBTYPE_RGB24,
                                        MEDIASUBTYPE_RGB555, MEDIASUBTYPE_RGB565, MEDIASUBTYPE_RGB32};
  return all;
}

using test_support::eventually;

struct graph_fixture : ::testing::Test {
  disk_capture capture;  // before the first graph opens the sound output
  IFilterGraph* graph = nullptr;
  IMediaControl* control = nullptr;
  IMediaSeeking* seeking = nullptr;
  IBasicAudio* audio = nullptr;
  recording_renderer* renderer = nullptr;

  void SetUp() override {
    // Set before the graph exists, so that no part of it starts on the real clock.
    winapi_testing::use_manual_clock(true);
    ASSERT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, 0x17, IID_IFilterGraph, reinterpret_cast<void**>(&graph)), S_OK);
    ASSERT_EQ(graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control)), S_OK);
    ASSERT_EQ(graph->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&seeking)), S_OK);
    ASSERT_EQ(graph->QueryInterface(IID_IBasicAudio, reinterpret_cast<void**>(&audio)), S_OK);
  }
  void TearDown() override {
    // The null checks cover a SetUp that stopped at a failed assertion, since TearDown runs even
    // then.
    for (IUnknown* u : std::initializer_list<IUnknown*>{audio, seeking, control, graph})
      if (u) u->Release();
    if (renderer) renderer->Release();
    // Cleared so that a test can call TearDown and SetUp itself, many times over, without
    // releasing anything twice.
    audio = nullptr, seeking = nullptr, control = nullptr, graph = nullptr, renderer = nullptr;
    winapi_testing::use_manual_clock(false);
  }
  // Adds a renderer taking these subtypes (through IFilterGraph2, as the player does).
  void add_renderer(std::vector<GUID> accepted = every_subtype()) {
    renderer = new recording_renderer(std::move(accepted));
    // The fixture's own reference, given back in TearDown; it keeps the recorded samples readable
    // whatever the graph does with its references.
    renderer->AddRef();
    IFilterGraph2* graph2 = nullptr;
    ASSERT_EQ(graph->QueryInterface(IID_IFilterGraph2, reinterpret_cast<void**>(&graph2)), S_OK);
    EXPECT_EQ(graph2->AddFilter(renderer, u"Trovex Video Renderer"), S_OK);
    graph2->Release();
  }
  HRESULT render(const std::u16string& text) {
    // RenderFile takes a BSTR, which carries its length in front of the text, so a plain string
    // pointer would not do.
    BSTR b = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    const HRESULT result = control->RenderFile(b);
    SysFreeString(b);
    return result;
  }
  // A fixture's path as the player gives it: "\" separators.
  static std::u16string windows_path(const std::string& fixture) {
    std::u16string path;
    // Each byte becomes one UTF-16 unit, which is right for ASCII paths.
    for (char c : media_fixture_path(fixture)) path += c == '/' ? u'\\' : static_cast<char16_t>(c);
    return path;
  }
  // Runs to the end of the stream, the clock moved past it at once.
  void play_through() {
    ASSERT_EQ(control->Run(), S_OK);
    winapi_testing::advance_clock(5000);
    // Polled, as the end of the stream is reached asynchronously. A failed assertion leaves only
    // this helper, and the calling test goes on.
    ASSERT_TRUE(eventually([&] { return renderer->IsEndOfStream() == TRUE; }));
  }
};

}  // namespace winapi_test
