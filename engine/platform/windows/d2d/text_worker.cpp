// The analysis worker: one thread, a list of the queued records and the index of the next to
// compute, under one lock. A record claimed before its turn leaves an empty place in the list,
// so that no record is read after it is claimed; one taken back leaves the list's end.
#include "platform/windows/d2d/text_worker.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/windows/d2d/text_analysis.h"
#include "tool/os/com_asset.h"

namespace d2d::text_worker {
namespace {

class worker {
public:
  bool queue(std::span<text_analysis* const> records, IDWriteFactory* factory) {
    std::lock_guard<std::mutex> guard(lock_);
    if (stopping_) return false;
    // A list passed through holds only records computed for their owners: it starts afresh.
    if (next_ >= records_.size() && !busy_) {
      records_.clear();
      next_ = 0;
    }
    if (!records_.empty() && (owner_ != std::this_thread::get_id() || factory_.ptr() != factory)) return false;
    if (!thread_.joinable()) {
      try {
        thread_ = std::thread([this] { run(); });
      } catch (const std::system_error&) {
        return false;
      }
    }
    if (factory_.ptr() != factory) {
      factory->AddRef();
      factory_ = com::asset<IDWriteFactory>::adopt(factory);
    }
    owner_ = std::this_thread::get_id();
    for (text_analysis* r : records) {
      r->worker_state = state::queued;
      r->worker_index = records_.size();
      records_.push_back(r);
    }
    wake_.notify_one();
    return true;
  }

  bool claim(text_analysis* record) {
    // Computed: the thread never reads the record again, nor its place in the list (see
    // claim_all), so it needs no lock.
    if (record->worker_state.load(std::memory_order_acquire) == state::computed) {
      record->worker_state.store(state::claimed, std::memory_order_relaxed);
      return true;
    }
    std::unique_lock<std::mutex> lock(lock_);
    done_.wait(lock, [&] { return record->worker_state != state::computing; });
    const bool computed = record->worker_state == state::computed;
    // Off the list, so that the record may be let go at once.
    const size_t at = record->worker_index;
    if (at < records_.size() && records_[at] == record) records_[at] = nullptr;
    record->worker_state = state::claimed;
    return computed;
  }

  text_analysis* take_back(uint32_t max_units) {
    std::lock_guard<std::mutex> guard(lock_);
    if (owner_ != std::this_thread::get_id()) return nullptr;
    while (records_.size() > next_ && !records_.back()) records_.pop_back();
    if (records_.size() <= next_ || records_.back()->text_length > max_units) return nullptr;
    text_analysis* r = records_.back();
    records_.pop_back();
    r->worker_state = state::claimed;
    return r;
  }

  void claim_all() {
    std::unique_lock<std::mutex> lock(lock_);
    // The places before next_ may name records already claimed and let go: only those never
    // started are marked.
    for (size_t i = next_; i < records_.size(); ++i)
      if (records_[i]) records_[i]->worker_state = state::claimed;
    next_ = records_.size();
    done_.wait(lock, [&] { return !busy_; });
    records_.clear();
    next_ = 0;
  }

  void wait_until_idle() {
    std::unique_lock<std::mutex> lock(lock_);
    done_.wait(lock, [&] { return stopping_ || (!busy_ && next_ >= records_.size()); });
  }

  void stop() {
    {
      std::lock_guard<std::mutex> guard(lock_);
      stopping_ = true;
    }
    wake_.notify_all();
    done_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

private:
  void run() {
    std::unique_lock<std::mutex> lock(lock_);
    for (;;) {
      wake_.wait(lock, [&] { return stopping_ || next_ < records_.size(); });
      if (stopping_) return;
      text_analysis* r = records_[next_++];
      if (!r) {
        if (next_ == records_.size()) done_.notify_all();
        continue;
      }
      r->worker_state = state::computing;
      busy_ = true;
      IDWriteFactory* factory = factory_.ptr();
      lock.unlock();
      IDWriteTextAnalyzer* analyzer = thread_text_analyzer(factory);
      const text_analysis::outcome result =
          analyzer ? r->compute(analyzer, false) : text_analysis::outcome::failed;
      lock.lock();
      r->worker_outcome = result;
      r->worker_state.store(state::computed, std::memory_order_release);
      busy_ = false;
      done_.notify_all();
    }
  }

  std::mutex lock_;
  std::condition_variable wake_, done_;
  std::vector<text_analysis*> records_;
  size_t next_ = 0;
  bool busy_ = false, stopping_ = false;
  std::thread::id owner_;
  com::asset<IDWriteFactory> factory_;
  std::thread thread_;
};

// Never destroyed, so that a record claimed during the program's exit still finds it.
worker& the_worker() {
  static auto* w = new worker;
  return *w;
}

// Made before the thread starts, so destroyed after everything made later: the thread is
// joined before what it reads (fonts, faces) is torn down.
struct worker_joined_at_exit {
  ~worker_joined_at_exit() { the_worker().stop(); }
};

}  // namespace

bool queue(std::span<text_analysis* const> records, IDWriteFactory* factory) {
  static worker_joined_at_exit joiner;
  return the_worker().queue(records, factory);
}

bool claim(text_analysis* record) { return the_worker().claim(record); }

text_analysis* take_back(uint32_t max_units) { return the_worker().take_back(max_units); }

void claim_all() { the_worker().claim_all(); }

void wait_until_idle() { the_worker().wait_until_idle(); }

}  // namespace d2d::text_worker
