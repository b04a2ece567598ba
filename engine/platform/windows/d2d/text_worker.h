// The process's one thread that computes gathered paragraphs ahead of the layout, in the order
// they were handed over. It is started at first need and joined at exit; it never owns a
// record: the thread that queued one keeps it, and before letting it go takes it back with
// claim, which waits only for a record being computed at that moment (or with claim_all).
#pragma once

#include <dwrite.h>

#include <cstdint>
#include <span>

namespace d2d {

class text_analysis;

namespace text_worker {

enum class state : uint8_t { queued, computing, computed, claimed };

// Queues the records for computing with the factory's analyzer; false when no thread can be
// had or another thread's records are queued, and the records stay the caller's to compute.
bool queue(std::span<text_analysis* const> records, IDWriteFactory* factory);
// Takes the record back: waits while it is being computed; a record still queued is not
// computed at all. Answers whether the record holds computed results.
bool claim(text_analysis* record);
// The owner's last queued record when it holds at most this many text units, taken off the
// list for the owner to compute itself (while it would wait for the worker): its state is
// claimed; null when no record is left queued or the last is longer.
text_analysis* take_back(uint32_t max_units);
// Takes every queued record back, waiting for the one being computed: the records may then
// be let go.
void claim_all();
// Waits until every queued record has been computed or passed over (tests use it to have the
// worker ahead of them).
void wait_until_idle();

}  // namespace text_worker
}  // namespace d2d
