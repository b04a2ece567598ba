// The table of installed printers, under one lock: copies go out, so a caller never holds a
// printer that another thread replaces.
#include "print/printers.h"

#include <mutex>

namespace winapi::print {
namespace {

// The table is built on first use with one printer, "PDF", which is also the default. Queries copy
// printers out under the lock, and installing replaces the whole list and the default's name in
// one locked step, so a reader sees either the old set or the new one. The default is kept as a
// name and looked up on each request.
struct printer_table {
  std::mutex lock;
  std::vector<printer> printers;
  std::u16string default_name;
};

printer pdf_printer() {
  printer p;
  p.name = u"PDF";
  return p;
}

printer_table& printer_list() {
  static printer_table* t = [] {
    auto* table = new printer_table;  // outlives every static destructor that prints
    table->printers.push_back(pdf_printer());
    table->default_name = u"PDF";
    return table;
  }();
  return *t;
}

}  // namespace

// Cut to 31 characters, which with a terminator fills the 32 of a device mode's device name.
std::u16string printer::device_name() const { return name.substr(0, 31); }

std::vector<printer> installed_printers() {
  printer_table& t = printer_list();
  std::lock_guard<std::mutex> guard(t.lock);
  return t.printers;
}

std::optional<printer> default_printer() {
  printer_table& t = printer_list();
  std::lock_guard<std::mutex> guard(t.lock);
  for (const printer& p : t.printers)
    if (p.name == t.default_name) return p;
  return std::nullopt;
}

std::optional<printer> find_printer(std::u16string_view name) {
  printer_table& t = printer_list();
  std::lock_guard<std::mutex> guard(t.lock);
  for (const printer& p : t.printers)
    if (p.name == name) return p;
  return std::nullopt;
}

void install_printers(std::vector<printer> printers, std::u16string default_name) {
  printer_table& t = printer_list();
  std::lock_guard<std::mutex> guard(t.lock);
  bool named = false;
  for (const printer& p : printers) named = named || p.name == default_name;
  // A default that is not in the list falls back to the first printer, and an empty list clears
  // it. This must come before the list is moved away below, since it reads the first printer's
  // name.
  t.default_name = named ? std::move(default_name) : printers.empty() ? std::u16string() : printers.front().name;
  t.printers = std::move(printers);
}

void reset_printers() { install_printers({pdf_printer()}, u"PDF"); }

}  // namespace winapi::print
