// Row arithmetic of the tableau: sorted sparse cells, merged in one pass when a multiple of
// another row is added.
#include "row.h"

#include <cstddef>
#include <cmath>

namespace kiwi::detail {

namespace {
// The position of the first cell at or past s. Written over plain pointers: the tableau's pivots
// search and merge rows millions of times on wide systems, and unoptimised builds pay for every
// iterator call.
size_t position_of(const std::vector<cell>& cells, symbol s) {
  const cell* first = cells.data();
  size_t low = 0, high = cells.size();
  while (low < high) {
    size_t mid = low + (high - low) / 2;
    if (first[mid].sym.bits < s.bits) low = mid + 1;
    else high = mid;
  }
  return low;
}
}  // namespace

std::vector<cell>::iterator row::find(symbol s) { return cells.begin() + std::ptrdiff_t(position_of(cells, s)); }

double row::coefficient_of(symbol s) const {
  size_t at = position_of(cells, s);
  return at < cells.size() && cells[at].sym == s ? cells[at].coefficient : 0.0;
}

bool row::add(symbol s, double k) {
  auto it = find(s);
  if (it != cells.end() && it->sym == s) {
    it->coefficient += k;
    double sum = it->coefficient;
    if (near_zero(sum)) cells.erase(it);
    return std::isfinite(sum);
  }
  if (!near_zero(k)) cells.insert(it, {s, k});
  return std::isfinite(k);
}

bool row::add(const row& other, double k, std::vector<cell>& scratch) { return merge(other, k, scratch, nullptr); }

bool row::merge(const row& other, double k, std::vector<cell>& scratch, const cell* dropped) {
  constant += other.constant * k;
  bool finite = std::isfinite(constant);
  // Cells are compared and written field by field into room kept from earlier merges: in an
  // unoptimised, instrumented build a copied struct costs a checked memcpy and an operator a call.
  size_t most = cells.size() + other.cells.size();
  if (scratch.size() < most) scratch.resize(most);
  const cell *a = cells.data(), *a_end = a + cells.size();
  const cell *b = other.cells.data(), *b_end = b + other.cells.size();
  cell* out = scratch.data();
  while (a != a_end || b != b_end) {
    if (a == dropped && a != a_end) {
      ++a;
      continue;
    }
    if (b == b_end || (a != a_end && a->sym.bits < b->sym.bits)) {
      out->sym.bits = a->sym.bits;
      out->coefficient = a->coefficient;
      ++out, ++a;
      continue;
    }
    uint32_t s = b->sym.bits;
    double v = b->coefficient * k;
    ++b;
    if (a != a_end && a->sym.bits == s) v += (a++)->coefficient;
    if (near_zero(v)) continue;
    finite &= std::isfinite(v);
    out->sym.bits = s;
    out->coefficient = v;
    ++out;
  }
  // Copied back in one move, so that the scratch keeps its room and is never grown cell by cell.
  cells.assign(scratch.data(), out);
  return finite;
}

void row::remove(symbol s) {
  auto it = find(s);
  if (it != cells.end() && it->sym == s) cells.erase(it);
}

void row::reverse_sign() {
  constant = -constant;
  for (cell& c : cells) c.coefficient = -c.coefficient;
}

bool row::scale(double k) {
  constant *= k;
  bool finite = std::isfinite(constant);
  for (cell& c : cells) {
    c.coefficient *= k;
    finite &= std::isfinite(c.coefficient);
  }
  std::erase_if(cells, [](const cell& c) { return near_zero(c.coefficient); });
  return finite;
}

bool row::solve_for(symbol s) {
  auto it = find(s);
  double a = it->coefficient;
  cells.erase(it);
  return scale(-1.0 / a);
}

bool row::solve_for(symbol lhs, symbol rhs) {
  bool finite = add(lhs, -1.0);
  return solve_for(rhs) && finite;
}

bool row::substitute(symbol s, const row& r, std::vector<cell>& scratch, bool& finite) {
  auto it = find(s);
  if (it == cells.end() || it->sym != s) return false;
  // s leaves in the merge itself rather than by shifting the cells after it first.
  finite = merge(r, it->coefficient, scratch, &*it);
  return true;
}

}  // namespace kiwi::detail
