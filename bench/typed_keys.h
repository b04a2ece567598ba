// Typing that benchmarks time key by key on both sides: lines of words with the Enter key
// between them, as injected virtual keys for our window and as the same keys sent to Chromium's
// page, and the keys' times reported as counters.
#pragma once

#include <algorithm>
#include <numeric>

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

#include "chromium_page.h"
#include "injected_input.h"
#include "windows.h"

// Lines of words of the length with a line feed (the Enter key) between them, the characters
// counted.
inline std::string typed_lines(size_t characters, size_t line) {
  const std::string words = "the quick brown fox jumps over the lazy dog while five boxing wizards jump quickly ";
  std::string out;
  for (size_t at = 0; out.size() < characters;) {
    if (out.size() % (line + 1) == line) {
      out += '\n';
      continue;
    }
    out += words[at++ % words.size()];
  }
  return out;
}

// The text's keys: letters, spaces and Enter.
inline std::vector<UINT> keys_of(const std::string& text) {
  std::vector<UINT> keys;
  for (char c : text) keys.push_back(c == '\n' ? VK_RETURN : c == ' ' ? VK_SPACE : UINT(c - 'a' + 'A'));
  return keys;
}

// A key of ours into Chromium's page, to its drawn frame.
inline double peer_stroke(chromium_page& peer, UINT k) {
  switch (k) {
    case VK_RETURN: return peer.key("Enter", "Enter", 13, "\r");
    case VK_SPACE: return peer.key(" ", "Space", 32, " ");
    case VK_END: return peer.key("End", "End", 35, "");
    case VK_PRIOR: return peer.key("PageUp", "PageUp", 33, "");
    default: {
      std::string letter(1, char(k - 'A' + 'a'));
      return peer.key(letter, std::string("Key") + char(k), int(k), letter);
    }
  }
}

// The keys' times of the last iteration: their mean, the slowest, and the mean of the first and
// of the last tenth (a key that costs more as the text grows shows there).
struct key_times {
  std::vector<double> ms;
  double total() const { return std::accumulate(ms.begin(), ms.end(), 0.0); }
  double tenth_mean(bool last) const {
    size_t n = std::max<size_t>(ms.size() / 10, 1);
    auto from = last ? ms.end() - long(n) : ms.begin();
    return std::accumulate(from, from + long(n), 0.0) / double(n);
  }
  void report(benchmark::State& state) const {
    if (ms.empty()) return;
    state.counters["ms_per_key"] = total() / double(ms.size());
    state.counters["slowest_key_ms"] = *std::max_element(ms.begin(), ms.end());
    state.counters["first_tenth_ms"] = tenth_mean(false);
    state.counters["last_tenth_ms"] = tenth_mean(true);
  }
  // Presses the keys in our window, each timed to its presented frame.
  void take_from(HWND window, const std::vector<UINT>& strokes) {
    ms.clear();
    for (UINT k : strokes) ms.push_back(key_to_frame(window, k));
  }
  // Sends the keys into Chromium's page, each timed; false, with the benchmark's error, when one
  // was not taken in.
  bool take_from(chromium_page& peer, const std::vector<UINT>& strokes, benchmark::State& state) {
    ms.clear();
    for (UINT k : strokes) {
      ms.push_back(peer_stroke(peer, k));
      if (ms.back() < 0) {
        state.SkipWithError("the browser did not take a key in");
        return false;
      }
    }
    return true;
  }
};
