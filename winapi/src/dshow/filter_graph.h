// The filter graph: one source and decoder path per graph, into the renderer filter the program
// added, played on a streaming thread that presents each picture at its time on the layer's
// clock (the testing API's manual clock moves it in tests) and queues the sound to the layer's
// sound output.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "audio/output.h"
#include "com/ref.h"
#include "dshow.h"
#include "dshow/media_sample.h"
#include "dshow/media_source.h"
#include "kernel/paced_work.h"

namespace winapi::dshow {

class filter_graph final : public IFilterGraph2, public IMediaControl, public IMediaSeeking, public IBasicAudio {
 public:
  filter_graph();
  ~filter_graph();

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override;

  HRESULT STDMETHODCALLTYPE AddFilter(IBaseFilter* filter, LPCWSTR name) override;
  HRESULT STDMETHODCALLTYPE RemoveFilter(IBaseFilter* filter) override;

  HRESULT STDMETHODCALLTYPE Run() override;
  HRESULT STDMETHODCALLTYPE Stop() override;
  HRESULT STDMETHODCALLTYPE RenderFile(BSTR file) override;

  HRESULT STDMETHODCALLTYPE GetDuration(LONGLONG* duration) override;
  HRESULT STDMETHODCALLTYPE GetCurrentPosition(LONGLONG* position) override;
  HRESULT STDMETHODCALLTYPE ConvertTimeFormat(LONGLONG* target, const GUID* target_format, LONGLONG source,
                                              const GUID* source_format) override;
  HRESULT STDMETHODCALLTYPE SetPositions(LONGLONG* current, DWORD current_flags, LONGLONG* stop,
                                         DWORD stop_flags) override;

  HRESULT STDMETHODCALLTYPE put_Volume(long volume) override;
  HRESULT STDMETHODCALLTYPE get_Volume(long* volume) override;
  HRESULT STDMETHODCALLTYPE put_Balance(long balance) override;
  HRESULT STDMETHODCALLTYPE get_Balance(long* balance) override;

 private:
  HRESULT connect(IPin* pin);
  void start_streaming();
  void halt_streaming();
  void stream();
  // false once halting
  bool wait_until(int64_t due_ns);
  bool rest();
  int64_t position() const;
  void apply_sound_levels();

  std::atomic<ULONG> references_{1};
  std::mutex lock_;  // the graph's state; never taken by the streaming thread
  std::vector<com::ref<IBaseFilter>> filters_;
  com::ref<IPin> pin_;
  com::ref<IMemInputPin> input_;
  std::unique_ptr<media_source> source_;
  bool running_ = false;
  bool seek_pending_ = false;
  int64_t position_ = 0;  // while stopped
  int64_t base_ = 0;      // the position streaming started from
  int64_t start_ns_ = 0;  // and the clock's time then
  std::atomic<bool> ended_{false};
  std::thread thread_;
  std::atomic<bool> halting_{false};
  // How far the streaming thread is behind the clock, for headless snapshots.
  paced_work pacing_;
  std::mutex wait_lock_;
  std::condition_variable wake_;
  media_sample* sample_ = nullptr;
  audio::output sound_;
  long volume_ = 0;
  long balance_ = 0;
};

HRESULT create_filter_graph(IUnknown** object);

}  // namespace winapi::dshow
