// Running and stopping a graph: the streaming thread reads the source in stream order, queues the
// sound as it comes and hands each picture to the renderer's input pin when the clock reaches its
// time. Stopping joins the thread, so no sample is inside the renderer once Stop returns.
#include <algorithm>
#include <chrono>

#include "dshow/filter_graph.h"
#include "dshow/media_time.h"
#include "kernel/monotonic_clock.h"

namespace winapi::dshow {

HRESULT filter_graph::Run() {
  std::lock_guard<std::mutex> guard(lock_);
  if (!source_ || !input_) return VFW_E_NOT_CONNECTED;
  if (running_) return S_OK;
  for (const com::ref<IBaseFilter>& f : filters_) f->Run(0);
  start_streaming();
  running_ = true;
  return S_OK;
}

HRESULT filter_graph::Stop() {
  std::lock_guard<std::mutex> guard(lock_);
  if (running_) {
    position_ = position();
    halt_streaming();
    seek_pending_ = true;
    running_ = false;
  }
  for (const com::ref<IBaseFilter>& f : filters_) f->Stop();
  return S_OK;
}

void filter_graph::start_streaming() {
  // A thread that ended with the stream is joined before the next starts.
  if (thread_.joinable()) thread_.join();
  halting_ = false;
  source_->set_interrupted(false);
  if (seek_pending_) {
    source_->seek(position_);
    seek_pending_ = false;
  }
  if (source_->sound_rate() && !sound_.is_open() && sound_.open(source_->sound_rate(), 2)) apply_sound_levels();
  sound_.pause(false);
  base_ = position_;
  start_ns_ = monotonic_ns();
  pacing_.working();
  thread_ = std::thread(&filter_graph::stream, this);
}

void filter_graph::halt_streaming() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> wait_guard(wait_lock_);
    halting_ = true;
    if (source_) source_->set_interrupted(true);
  }
  wake_.notify_all();
  thread_.join();
  sound_.pause(true);
  sound_.clear();
}

bool filter_graph::wait_until(int64_t due_ns) {
  std::unique_lock<std::mutex> wait_guard(wait_lock_);
  while (!halting_) {
    const int64_t now = monotonic_ns();
    if (now >= due_ns) {
      pacing_.working();
      return true;
    }
    pacing_.waiting_until(due_ns);
    // A manual clock moves without telling: it is looked at every millisecond.
    const int64_t wait = manual_clock_on() ? 1000000 : std::min<int64_t>(due_ns - now, 10000000);
    wake_.wait_for(wait_guard, std::chrono::nanoseconds(wait));
  }
  return false;
}

bool filter_graph::rest() {
  // real time: the sound device plays on whatever the clock says
  std::unique_lock<std::mutex> wait_guard(wait_lock_);
  pacing_.idle();
  if (!halting_) wake_.wait_for(wait_guard, std::chrono::milliseconds(10));
  pacing_.working();
  return !halting_;
}

void filter_graph::stream() {
  struct idle_at_end {
    paced_work& pacing;
    ~idle_at_end() { pacing.idle(); }
  } at_end{pacing_};
  decoded item;
  while (!halting_) {
    if (!source_->next(item)) {
      if (!halting_) {
        ended_ = true;
        pin_->EndOfStream();
      }
      return;
    }
    if (item.kind == decoded::sound) {
      // A file whose sound runs on without pictures queues no more than a few seconds of it.
      const size_t most = static_cast<size_t>(source_->sound_rate()) * 4 * 3;
      while (sound_.queued_bytes() > most)
        if (!rest()) break;
      sound_.write(reinterpret_cast<const int16_t*>(item.bytes.data()), item.bytes.size() / (2 * sizeof(int16_t)));
    } else if (wait_until(time_sum(start_ns_, nanoseconds_of(time_difference(item.time, base_))))) {
      sample_->fill(item.bytes.data(), static_cast<LONG>(item.bytes.size()), item.time,
                    time_sum(item.time, source_->frame_time()));
      input_->Receive(sample_);
    }
    source_->give_back(std::move(item));
  }
}

}  // namespace winapi::dshow
