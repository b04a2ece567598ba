// The atom table and RegisterWindowMessageW.
#include <mutex>
#include <unordered_map>

#include <unicode/uchar.h>

#include "base/last_error.h"
#include "base/text.h"
#include "user/atoms.h"
#include "winerror.h"
#include "winuser.h"

namespace winapi::user {
namespace {

// Interns names as atoms: a name is case-folded, then looked up and, when absent, inserted under
// one lock, so two threads adding the same name get the same number. Entries are never removed, so
// an atom keeps its meaning.
struct atom_table {
  std::mutex lock;
  std::unordered_map<std::u16string, ATOM> atoms;
  unsigned next = 0xC000;
};

atom_table& atoms() {
  // Never deleted, so code running during static destruction can still use the table.
  static atom_table* t = new atom_table;
  return *t;
}

}  // namespace

std::u16string fold_name(std::u16string_view name) {
  std::u16string out(name);
  for (char16_t& c : out) c = char16_t(u_foldCase(c, U_FOLD_CASE_DEFAULT));
  return out;
}

ATOM add_atom(std::u16string_view name) {
  if (name.empty()) return 0;
  atom_table& t = atoms();
  std::u16string key = fold_name(name);
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.atoms.find(key);
  if (it != t.atoms.end()) return it->second;
  // The counter is wider than ATOM and can reach 0x10000: 0xFFFF is still handed out, then new
  // names fail while known ones are found above.
  if (t.next > 0xFFFF) return fail(ERROR_NOT_ENOUGH_MEMORY, ATOM(0));
  ATOM atom = ATOM(t.next++);
  t.atoms.emplace(std::move(key), atom);
  return atom;
}

ATOM find_atom(std::u16string_view name) {
  atom_table& t = atoms();
  std::u16string key = fold_name(name);
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.atoms.find(key);
  return it == t.atoms.end() ? 0 : it->second;
}

}  // namespace winapi::user

UINT RegisterWindowMessageW(LPCWSTR name) {
  if (!name || !*name) return winapi::fail(ERROR_INVALID_PARAMETER, 0u);
  return winapi::user::add_atom(std::u16string_view(name, winapi::wide_length(name)));
}
