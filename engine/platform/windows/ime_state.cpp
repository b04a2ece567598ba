// The operations of the input-method state. Answers of the input method are read as untrusted:
// error codes and odd sizes are not sizes, and the attributes and cursor are clamped to the
// composition they describe.
#include "platform/windows/ime_state.h"

#include <algorithm>
#include <vector>

#include "platform/windows/window.h"

namespace mswin {

namespace {

// No input method composes more; a larger answer is taken as garbage.
constexpr LONG ime_longest_answer = 1 << 16;

bool ime_high_surrogate(char16_t c) { return c >= 0xD800 && c < 0xDC00; }
bool ime_low_surrogate(char16_t c) { return c >= 0xDC00 && c < 0xE000; }

// The bytes of a query, up to the bound; empty for an error or an empty answer.
std::vector<BYTE> ime_bytes(HIMC context, DWORD kind) {
  LONG size = ImmGetCompositionStringW(context, kind, nullptr, 0);
  if (size <= 0 || size > ime_longest_answer) return {};
  std::vector<BYTE> bytes(static_cast<size_t>(size));
  LONG read = ImmGetCompositionStringW(context, kind, bytes.data(), DWORD(size));
  bytes.resize(read > 0 ? std::min(size_t(read), bytes.size()) : 0);
  return bytes;
}

}  // namespace

bool read_composition_string(HIMC context, LPARAM flags, DWORD kind, composition_read& out) {
  if (!(flags & LPARAM(kind))) return false;
  std::vector<BYTE> bytes = ime_bytes(context, kind);
  size_t n = bytes.size() / sizeof(char16_t);
  if (n == 0) return false;
  tool::array<char16_t> units(n);
  for (size_t i = 0; i < n; ++i) units[i] = char16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
  for (size_t i = 0; i < n; ++i) {
    bool pair = ime_high_surrogate(units[i]) && i + 1 < n && ime_low_surrogate(units[i + 1]);
    if (pair) ++i;
    else if (ime_high_surrogate(units[i]) || ime_low_surrogate(units[i])) units[i] = 0xFFFD;
  }
  out.text = tool::ustring(units.data(), n);
  out.kind = kind;
  return true;
}

void ime_state::start_composition(window& w) {
  uint16_t lang = language();
  if ((lang == ime_chinese || lang == ime_japanese) && !caret_created && CreateCaret(w.get_hwnd(), nullptr, 1, 1))
    caret_created = 1;
  place_candidate_window(w);
}

void ime_state::place_candidate_window(window& w) {
  if (candidate.left >= candidate.right || candidate.top >= candidate.bottom) return;
  HWND hwnd = w.get_hwnd();
  if (HIMC context = ImmGetContext(hwnd)) {
    set_candidate_window(context);
    ImmReleaseContext(hwnd, context);
  }
}

void ime_state::set_candidate_window(HIMC context) {
  int width = candidate.right - candidate.left, height = candidate.bottom - candidate.top;
  CANDIDATEFORM at{0, CFS_CANDIDATEPOS, {candidate.left, candidate.top}, {}};
  ImmSetCandidateWindow(context, &at);
  uint16_t lang = language();
  if (caret_created) SetCaretPos(candidate.left, lang == ime_japanese ? candidate.top + height : candidate.top);
  int top = lang == ime_korean ? candidate.top + 1 : candidate.top;
  CANDIDATEFORM exclude{0, CFS_EXCLUDE, {candidate.left, top}, {candidate.left, top, candidate.left + width, top + height}};
  ImmSetCandidateWindow(context, &exclude);
}

void ime_state::complete_composition(window& w) {
  if (!composing) return;
  HWND hwnd = w.get_hwnd();
  if (HIMC context = ImmGetContext(hwnd)) {
    ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_COMPLETE, 0);
    ImmReleaseContext(hwnd, context);
  }
  composing = 0;
}

void ime_state::target_clause(HIMC context, LPARAM flags, size_t length, int32_t& start, int32_t& end) const {
  start = end = -1;
  uint16_t lang = language();
  if (lang == ime_korean) {
    if ((flags & CS_INSERTCHAR) && length > 0) start = 0, end = 1;
    return;
  }
  if (lang != ime_japanese || !(flags & GCS_COMPATTR)) return;
  std::vector<BYTE> attributes = ime_bytes(context, GCS_COMPATTR);
  // Attributes past the composition describe nothing.
  size_t n = std::min(attributes.size(), length);
  if (attributes.empty()) return;
  auto target = [](BYTE a) { return a == ATTR_TARGET_CONVERTED || a == ATTR_TARGET_NOTCONVERTED; };
  size_t first = size_t(std::find_if(attributes.begin(), attributes.begin() + ptrdiff_t(n), target) - attributes.begin());
  if (first == n) {
    bool anywhere = std::any_of(attributes.begin(), attributes.end(), target);
    // No target at all: the whole string; a target only past the text: none.
    if (!anywhere) start = 0, end = int32_t(length);
    return;
  }
  size_t last = first;
  while (last < n && target(attributes[last])) ++last;
  start = int32_t(first);
  end = int32_t(last);
}

bool ime_state::attach_at(window& w, const gool::rect& r) {
  HWND hwnd = w.get_hwnd();
  ImmAssociateContextEx(hwnd, nullptr, IACE_DEFAULT);
  HIMC context = ImmGetContext(hwnd);
  if (!context) return false;
  complete_composition(w);
  if (r.left < r.right && r.top < r.bottom) {
    candidate = r;
    set_candidate_window(context);
  }
  ImmReleaseContext(hwnd, context);
  return true;
}

}  // namespace mswin
