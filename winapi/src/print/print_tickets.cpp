// Print tickets and their providers. A provider is a handle the table hands out for one
// installed printer; the ticket is written from the printer's page set-up under the caller's
// device mode, paper in micrometres.
#include "print/print_tickets.h"

#include <mutex>
#include <optional>
#include <unordered_map>

#include "base/text.h"
#include "prntvpt.h"
#include "wincodec.h"
#include "winerror.h"

namespace winapi::print {
namespace {

// Opening a provider stores the name of an installed printer under a new number, and that number,
// cast to a pointer, is the handle. Converting turns the handle back into the name, looks the
// printer up again, applies the caller's device mode to a copy of its page set-up and writes the
// resulting XML to the stream. The table's lock covers only the table's own steps, not the printer
// lookup or the stream write.
struct provider_table {
  std::mutex lock;
  std::unordered_map<uintptr_t, std::u16string> printers;
  uintptr_t next = 0x5000;
};

provider_table& providers() {
  static provider_table* t = new provider_table;
  return *t;
}

const char* media_name(short paper_code) {
  switch (paper_code) {
    case DMPAPER_LETTER: return "psk:NorthAmericaLetter";
    case DMPAPER_A3: return "psk:ISOA3";
    case DMPAPER_A4: return "psk:ISOA4";
    case DMPAPER_A5: return "psk:ISOA5";
    // Other papers share this name and are told apart by the width and height written beside it.
    default: return "psk:CustomMediaSize";
  }
}

std::string scored(const char* name, int value) {
  return std::string("<psf:ScoredProperty name=\"") + name + "\"><psf:Value>" + std::to_string(value) +
         "</psf:Value></psf:ScoredProperty>";
}

// The printer of a provider; none for a handle the table did not give.
std::optional<std::u16string> provider_printer(HPTPROVIDER provider) {
  provider_table& t = providers();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.printers.find(reinterpret_cast<uintptr_t>(provider));
  if (it == t.printers.end()) return std::nullopt;
  return it->second;
}

}  // namespace

// Paper sizes are multiplied by 100 to go from tenths of a millimetre to micrometres: a width of
// 2100 is written as 210000. Width and length are written as stored for landscape too; only the
// orientation feature tells the two apart.
std::string ticket_of(const page_setup& s) {
  std::string t = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  t += "<psf:PrintTicket xmlns:psf=\"urn:velko:print-schema\" xmlns:psk=\"urn:velko:print-keywords\" version=\"1\">\n";
  t += std::string("<psf:Feature name=\"psk:PageMediaSize\"><psf:Option name=\"") + media_name(s.paper_code) + "\">" +
       scored("psk:MediaSizeWidth", s.paper_width * 100) + scored("psk:MediaSizeHeight", s.paper_length * 100) +
       "</psf:Option></psf:Feature>\n";
  t += std::string("<psf:Feature name=\"psk:PageOrientation\"><psf:Option name=\"") +
       (s.landscape ? "psk:Landscape" : "psk:Portrait") + "\"/></psf:Feature>\n";
  t += "<psf:Feature name=\"psk:PageResolution\"><psf:Option>" + scored("psk:ResolutionX", s.dpi_x) +
       scored("psk:ResolutionY", s.dpi_y) + "</psf:Option></psf:Feature>\n";
  t += "</psf:PrintTicket>\n";
  return t;
}

}  // namespace winapi::print

using namespace winapi::print;

HRESULT PTOpenProvider(LPCWSTR printer_name, DWORD version, HPTPROVIDER* provider) {
  if (!provider) return E_POINTER;
  *provider = nullptr;
  if (!printer_name || version != 1) return E_INVALIDARG;
  std::u16string name(printer_name, winapi::wide_length(printer_name));
  // Checked before the table's lock is taken, so the printer table's lock is not nested inside it.
  if (!find_printer(name)) return E_INVALIDARG;
  provider_table& t = providers();
  std::lock_guard<std::mutex> guard(t.lock);
  uintptr_t id = t.next;
  // Numbers only go up, so a closed handle is not given out again for another printer: the first
  // is 0x5000, the next 0x5004.
  t.next += 4;
  t.printers.emplace(id, std::move(name));
  *provider = reinterpret_cast<HPTPROVIDER>(id);
  return S_OK;
}

HRESULT PTConvertDevModeToPrintTicket(HPTPROVIDER provider, ULONG devmode_size, PDEVMODEW devmode,
                                      EPrintTicketScope scope, IStream* ticket) {
  if (!ticket || !devmode) return E_POINTER;
  if (scope < kPTPageScope || scope > kPTJobScope) return E_INVALIDARG;
  std::optional<std::u16string> name = provider_printer(provider);
  // The provider keeps a name, not a printer, so a printer replaced since the opening is used as
  // it is now, and one no longer installed gives E_INVALIDARG.
  std::optional<printer> p = name ? find_printer(*name) : std::nullopt;
  if (!p) return E_INVALIDARG;
  page_setup setup = setup_of(*p);
  if (!apply_devmode(devmode, devmode_size, setup)) return E_INVALIDARG;
  std::string text = ticket_of(setup);
  // The stream's own result is returned, and the text goes out without a terminator.
  return ticket->Write(text.data(), ULONG(text.size()), nullptr);
}

HRESULT PTCloseProvider(HPTPROVIDER provider) {
  provider_table& t = providers();
  std::lock_guard<std::mutex> guard(t.lock);
  // Erase returns the number of entries removed, so closing the same handle twice gives
  // E_INVALIDARG the second time.
  return t.printers.erase(reinterpret_cast<uintptr_t>(provider)) ? S_OK : E_INVALIDARG;
}
