// The texts a parse meets again and again (class names, ids, attribute values, type names,
// keywords), made once: every compound or value that names one holds the same string. A large
// sheet names a few thousand classes in tens of thousands of compounds. A table may keep a
// value beside each text: what the text was read as, for words read the same way each time.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "tool/containers/array.h"
#include "tool/containers/hash.h"
#include "tool/text/slice.h"
#include "tool/text/string.h"

namespace html {

// S: the string kind (wide or narrow); V: what each text keeps beside it.
template <class S, class V>
class text_table {
public:
  using text = tool::slice<typename S::char_type>;
  struct entry {
    S text;
    V value{};
  };

  // The entry of the text (not empty), made at its first sight, which added tells.
  entry& find_or_add(text t, bool& added) {
    if (2 * (used_ + 1) > slots_.length()) grow();
    size_t mask = slots_.length() - 1;
    uint32_t h = hash(t);
    for (size_t i = h & mask;; i = (i + 1) & mask) {
      entry& slot = slots_[i];
      if (slot.text.is_empty()) {
        slot.text = S(t);
        hashes_[i] = h;
        ++used_;
        added = true;
        return slot;
      }
      if (hashes_[i] == h && same(slot.text, t)) return added = false, slot;
    }
  }

private:
  // Texts are short: compared in place rather than by a call.
  static bool same(const S& s, text t) {
    if (s.length() != t.length) return false;
    const auto* a = s.c_str();
    for (size_t i = 0; i < t.length; ++i)
      if (a[i] != t[i]) return false;
    return true;
  }

  static uint32_t hash(text t) {
    uint32_t h = tool::fnv1a_hash(t.start, t.length);
    return h ^ h >> 15;
  }

  // Open addressing over a power of two of slots, at most half of them used, probed linearly
  // from the text's hash; an empty text is a free slot. Each slot's hash is kept beside it,
  // so that a probe compares texts only when the hashes agree.
  void grow() {
    tool::array<entry> old = std::move(slots_);
    tool::array<uint32_t> old_hashes = std::move(hashes_);
    size_t size = std::max<size_t>(64, old.length() * 2);
    slots_ = tool::array<entry>(size);
    hashes_ = tool::array<uint32_t>(size);
    size_t mask = size - 1;
    for (size_t k = 0; k < old.length(); ++k) {
      if (old[k].text.is_empty()) continue;
      size_t i = old_hashes[k] & mask;
      while (!slots_[i].text.is_empty()) i = (i + 1) & mask;
      slots_[i] = std::move(old[k]);
      hashes_[i] = old_hashes[k];
    }
  }

  tool::array<entry> slots_;
  tool::array<uint32_t> hashes_;
  size_t used_ = 0;
};

// The string of each text, made at its first sight.
template <class S>
class shared_text_table {
public:
  S of(tool::slice<typename S::char_type> t) {
    if (t.empty()) return S();
    bool added;
    return table_.find_or_add(t, added).text;
  }

private:
  struct nothing {};
  text_table<S, nothing> table_;
};

using shared_texts = shared_text_table<tool::ustring>;
using shared_narrow_texts = shared_text_table<tool::string>;

}  // namespace html
