// The foundation's quicksort: every size around the insertion threshold, sorted, reversed,
// all-equal and sawtooth inputs, handles moved without losing a reference, and a deep input
// that would exhaust the stack if the larger side were recursed into.
#include "tool/containers/sort_handles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tool/resource.h"

namespace {

std::vector<int> sort_input(const std::string& shape, int n, std::mt19937& rng) {
  std::vector<int> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    if (shape == "sorted") v[size_t(i)] = i;
    else if (shape == "reversed") v[size_t(i)] = n - i;
    else if (shape == "equal") v[size_t(i)] = 7;
    else if (shape == "sawtooth") v[size_t(i)] = i % 5;
    else if (shape == "organ pipe") v[size_t(i)] = std::min(i, n - i);
    else v[size_t(i)] = int(rng() % 50);
  }
  return v;
}

TEST(SortHandles, SortsEveryShapeAndSize) {
  std::mt19937 rng(25);
  for (const char* shape : {"sorted", "reversed", "equal", "sawtooth", "organ pipe", "random"})
    for (int n : {0, 1, 2, 3, 9, 10, 11, 12, 31, 100, 1000}) {
      std::vector<int> v = sort_input(shape, n, rng), expected = v;
      std::sort(expected.begin(), expected.end());
      tool::sort_handles(tool::tslice<int>(v.data(), v.size()), [](int a, int b) { return a < b; });
      EXPECT_EQ(v, expected) << shape << " " << n;
    }
}

TEST(SortHandles, MovesHandlesWithoutLosingReferences) {
  struct counted : tool::resource {
    explicit counted(int k) : key(k) {}
    int key;
  };
  std::mt19937 rng(7);
  std::vector<tool::handle<counted>> items;
  for (int i = 0; i < 200; ++i) items.emplace_back(new counted(int(rng() % 64)));
  tool::sort_handles(tool::tslice<tool::handle<counted>>(items.data(), items.size()),
                     [](const tool::handle<counted>& a, const tool::handle<counted>& b) { return a->key < b->key; });
  for (size_t i = 1; i < items.size(); ++i) EXPECT_LE(items[i - 1]->key, items[i]->key);
  for (const auto& h : items) EXPECT_EQ(h->get_ref_count(), 1);
}

TEST(SortHandles, StaysShallowOnAdversarialInput) {
  // Many equal keys and a long run: a quicksort that recursed into the larger side would go
  // hundreds of thousands of frames deep here.
  std::vector<int64_t> v(400000);
  for (size_t i = 0; i < v.size(); ++i) v[i] = int64_t(i % 2 ? i : v.size() - i);
  tool::sort_handles(tool::tslice<int64_t>(v.data(), v.size()), [](int64_t a, int64_t b) { return a < b; });
  EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
}

}  // namespace
