// Row arithmetic of the tableau: sorted sparse cells, merged in one pass when a multiple of
// another row is added.
#include "row.h"

#include <algorithm>
#include <cmath>

namespace kiwi::detail {

namespace {
// Holds a linear expression as a constant plus cells sorted by symbol, which the binary searches
// and the merge rely on. Adding and scaling drop near-zero cells and return false once a number is
// no longer finite; solving and substituting are built on them.
bool cell_before(const cell& c, symbol s) { return c.sym < s; }
}  // namespace

// When the symbol is absent this is its insertion place, so callers must compare the symbol before
// using the cell.
std::vector<cell>::iterator row::find(symbol s) {
  return std::lower_bound(cells.begin(), cells.end(), s, cell_before);
}

double row::coefficient_of(symbol s) const {
  auto it = std::lower_bound(cells.begin(), cells.end(), s, cell_before);
  return it != cells.end() && it->sym == s ? it->coefficient : 0.0;
}

bool row::add(symbol s, double k) {
  auto it = find(s);
  if (it != cells.end() && it->sym == s) {
    it->coefficient += k;
    // Copied out because the erase invalidates the iterator.
    double sum = it->coefficient;
    if (near_zero(sum)) cells.erase(it);
    return std::isfinite(sum);
  }
  if (!near_zero(k)) cells.insert(it, {s, k});
  return std::isfinite(k);
}

bool row::add(const row& other, double k, std::vector<cell>& scratch) {
  constant += other.constant * k;
  bool finite = std::isfinite(constant);
  scratch.clear();
  scratch.reserve(cells.size() + other.cells.size());
  auto a = cells.begin(), a_end = cells.end();
  auto b = other.cells.begin(), b_end = other.cells.end();
  while (a != a_end || b != b_end) {
    if (b == b_end || (a != a_end && a->sym < b->sym)) {
      scratch.push_back(*a++);
      continue;
    }
    symbol s = b->sym;
    double v = b->coefficient * k;
    ++b;
    if (a != a_end && a->sym == s) v += (a++)->coefficient;
    if (near_zero(v)) continue;
    finite &= std::isfinite(v);
    scratch.push_back({s, v});
  }
  // The old cells' storage stays in scratch for the next merge to reuse.
  cells.swap(scratch);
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

// The symbol must be present, as the iterator isn't checked. 0 = 10 + 2s + 4t becomes s = -5 - 2t.
bool row::solve_for(symbol s) {
  auto it = find(s);
  double a = it->coefficient;
  cells.erase(it);
  return scale(-1.0 / a);
}

// Moves lhs across first: lhs = 6 + 2 rhs becomes rhs = -3 + 0.5 lhs.
bool row::solve_for(symbol lhs, symbol rhs) {
  bool finite = add(lhs, -1.0);
  return solve_for(rhs) && finite;
}

// Returns whether the symbol was there; finite is written only then.
bool row::substitute(symbol s, const row& r, std::vector<cell>& scratch, bool& finite) {
  auto it = find(s);
  if (it == cells.end() || it->sym != s) return false;
  double k = it->coefficient;
  cells.erase(it);
  finite = add(r, k, scratch);
  return true;
}

}  // namespace kiwi::detail
