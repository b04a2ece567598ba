// EnumPrintersW (level 2) and GetDefaultPrinterW over the installed printers. The records go
// first in the caller's buffer, then each printer's strings and device mode, as the spooler
// lays them out, so that one block holds the whole answer.
#include <cstring>

#include "base/last_error.h"
#include "base/wide_buffer.h"
#include "print/devmode.h"
#include "winerror.h"
#include "winspool.h"

using namespace winapi::print;

namespace {

// Lays the printers out in the buffer (or, without one, only measures them): the bytes needed.
class printer_block {
public:
  // The first string goes after the whole array of records, so the count must equal the number of
  // records the caller fills. A null buffer keeps the arithmetic and drops the copying.
  printer_block(LPBYTE buffer, size_t count) : buffer_(buffer), used_(count * sizeof(PRINTER_INFO_2W)) {}

  LPWSTR text(const std::u16string& s) {
    // The size includes the terminator: "PDF" takes (3 + 1) * 2 = 8 bytes.
    size_t bytes = (s.size() + 1) * sizeof(char16_t);
    auto* at = reinterpret_cast<LPWSTR>(take(bytes, alignof(char16_t)));
    if (at) std::memcpy(at, s.c_str(), bytes);
    return at;
  }
  LPDEVMODEW devmode(const std::vector<BYTE>& bytes) {
    BYTE* at = take(bytes.size(), alignof(DEVMODEW));
    if (at) std::memcpy(at, bytes.data(), bytes.size());
    return reinterpret_cast<LPDEVMODEW>(at);
  }
  size_t used() const { return used_; }

private:
  // Rounds the running offset up to the alignment, then claims the bytes: with 13 used and an
  // alignment of 2, the piece starts at 14. The offset advances without a buffer too, which is how
  // measuring works; the returned pointer is then null.
  BYTE* take(size_t bytes, size_t align) {
    used_ = (used_ + align - 1) / align * align;
    BYTE* at = buffer_ ? buffer_ + used_ : nullptr;
    used_ += bytes;
    return at;
  }
  LPBYTE buffer_;
  size_t used_;
};

// Runs once to measure and once to write, so both passes must ask the block for the same pieces in
// the same order. The default flag changes only Attributes, not the space taken, which is why the
// measuring pass can give false for it.
void fill_record(PRINTER_INFO_2W& r, const printer& p, bool is_default, printer_block& block) {
  static const std::u16string port = u"PDF:", driver = u"velko PDF", processor = u"winprint", datatype = u"RAW";
  r.pPrinterName = block.text(p.name);
  r.pShareName = block.text(p.share_name);
  r.pPortName = block.text(port);
  r.pDriverName = block.text(driver);
  r.pComment = block.text(p.comment);
  r.pLocation = block.text(p.location);
  r.pPrintProcessor = block.text(processor);
  r.pDatatype = block.text(datatype);
  r.pDevMode = block.devmode(devmode_of(p));
  r.Attributes = PRINTER_ATTRIBUTE_LOCAL | (p.share_name.empty() ? 0 : PRINTER_ATTRIBUTE_SHARED) |
                 (is_default ? PRINTER_ATTRIBUTE_DEFAULT : 0);
}

}  // namespace

BOOL EnumPrintersW(DWORD flags, LPWSTR name, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD returned) {
  if (!needed || !returned) return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  *needed = 0, *returned = 0;
  if (level != 2) return winapi::fail(ERROR_INVALID_LEVEL, FALSE);
  // Remote servers and the print providers' own listings are not there.
  if (name && *name) return winapi::fail(ERROR_INVALID_NAME, FALSE);
  // The list and the default are copies taken once, so both passes see the same printers even if
  // another thread replaces the table in between.
  std::vector<printer> printers;
  std::optional<printer> fallback = default_printer();
  // The local and connection flags win over the default flag: with both given, the whole list is
  // returned.
  if (flags & (PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS)) printers = installed_printers();
  else if ((flags & PRINTER_ENUM_DEFAULT) && fallback) printers.push_back(*fallback);
  printer_block measure(nullptr, printers.size());
  for (const printer& p : printers) {
    PRINTER_INFO_2W r{};
    fill_record(r, p, false, measure);
  }
  *needed = DWORD(measure.used());
  // The needed size is already stored, so a caller can ask with no buffer, allocate and call
  // again. With no printers the size is 0, and even a null buffer succeeds with 0 records.
  if (size < *needed || (!buffer && *needed)) return winapi::fail(ERROR_INSUFFICIENT_BUFFER, FALSE);
  if (*needed) std::memset(buffer, 0, *needed);
  printer_block block(buffer, printers.size());
  auto* records = reinterpret_cast<PRINTER_INFO_2W*>(buffer);
  for (size_t i = 0; i < printers.size(); ++i)
    fill_record(records[i], printers[i], fallback && fallback->name == printers[i].name, block);
  *returned = DWORD(printers.size());
  return TRUE;
}

BOOL GetDefaultPrinterW(LPWSTR buffer, LPDWORD size) {
  if (!size) return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  std::optional<printer> p = default_printer();
  if (!p) return winapi::fail(ERROR_FILE_NOT_FOUND, FALSE);
  return winapi::copy_with_size(p->name, buffer, size, ERROR_INSUFFICIENT_BUFFER, true);
}
