// Code page numbers to ICU converters. ICU knows most Windows code pages by the alias
// "windows-N" (its WINDOWS naming standard). The rest are reached by the names Windows itself
// documents for them ("IBM273" for 20273, "euc-jp" for 51932 ...) or, for the EBCDIC code
// pages 5xxxx, by the IBM code page they number; ICU resolves these as aliases. A code page whose converter data is not in this ICU build does not exist here and
// fails as an uninstalled code page does on Windows.
#include "nls/code_page_names.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>
#include <unordered_map>

#include "winnls.h"

namespace winapi {
namespace {

struct documented_name {
  UINT code_page;
  const char* name;
};

// Code pages that ICU does not list as "windows-N", under their documented Windows names.
constexpr documented_name documented_names[] = {
    {37, "IBM037"},       {500, "IBM500"},       {708, "ASMO-708"},     {870, "IBM870"},
    {875, "cp875"},       {1026, "IBM1026"},     {1047, "IBM01047"},    {1140, "IBM01140"},
    {1141, "IBM01141"},   {1142, "IBM01142"},    {1143, "IBM01143"},    {1144, "IBM01144"},
    {1145, "IBM01145"},   {1146, "IBM01146"},    {1147, "IBM01147"},    {1148, "IBM01148"},
    {1149, "IBM01149"},   {1361, "Johab"},       {10001, "x-mac-japanese"},
    {10002, "x-mac-chinesetrad"},                {10003, "x-mac-korean"},
    {10004, "x-mac-arabic"},                     {10005, "x-mac-hebrew"},
    {10008, "x-mac-chinesesimp"},                {10079, "x-mac-icelandic"},
    {20000, "x-Chinese_CNS"}, {20002, "x_Chinese-Eten"}, {20105, "x-IA5"},
    {20106, "x-IA5-German"}, {20107, "x-IA5-Swedish"}, {20108, "x-IA5-Norwegian"},
    {20273, "IBM273"},    {20277, "IBM277"},     {20278, "IBM278"},     {20280, "IBM280"},
    {20284, "IBM284"},    {20285, "IBM285"},     {20290, "IBM290"},     {20297, "IBM297"},
    {20420, "IBM420"},    {20423, "IBM423"},     {20424, "IBM424"},
    {20833, "x-EBCDIC-KoreanExtended"},          {20838, "IBM-Thai"},   {20871, "IBM871"},
    {20880, "IBM880"},    {20905, "IBM905"},     {20924, "IBM00924"},   {20932, "EUC-JP"},
    {21025, "cp1025"},    {28591, "iso-8859-1"}, {29001, "x-Europa"},   {38598, "iso-8859-8-i"},
    {50930, "ibm-930"},   {50933, "ibm-933"},    {50935, "ibm-935"},   {50937, "ibm-937"},
    {50939, "ibm-939"},   {50220, "iso-2022-jp"}, {50221, "csISO2022JP"}, {50222, "iso-2022-jp"}, {50225, "iso-2022-kr"},
    {51932, "euc-jp"},    {51936, "EUC-CN"},     {52936, "hz-gb-2312"}};

bool converter_exists(const char* name) {
  UErrorCode status = U_ZERO_ERROR;
  UConverter* converter = ucnv_open(name, &status);
  if (converter) ucnv_close(converter);
  return U_SUCCESS(status);
}

std::string lookup(UINT code_page) {
  auto documented = std::find_if(std::begin(documented_names), std::end(documented_names),
                                 [&](const documented_name& d) { return d.code_page == code_page; });
  if (documented != std::end(documented_names))
    return converter_exists(documented->name) ? documented->name : "";
  char alias[24];
  std::snprintf(alias, sizeof alias, "windows-%u", code_page);
  UErrorCode status = U_ZERO_ERROR;
  const char* standard = ucnv_getStandardName(alias, "WINDOWS", &status);
  return U_SUCCESS(status) && standard && converter_exists(alias) ? alias : "";
}

}  // namespace

UINT effective_code_page(UINT code_page) {
  switch (code_page) {
    case CP_ACP:
    case CP_OEMCP:
    case CP_THREAD_ACP: return CP_UTF8;
    case CP_MACCP: return 10000;
    default: return code_page;
  }
}

const char* icu_converter_name(UINT code_page) {
  code_page = effective_code_page(code_page);
  // UTF-16 and UTF-32 are no multi-byte code pages for these functions.
  if (code_page == 1200 || code_page == 1201 || code_page == 12000 || code_page == 12001) return nullptr;
  static std::mutex lock;
  static std::unordered_map<UINT, std::string> known;
  std::lock_guard<std::mutex> guard(lock);
  auto found = known.find(code_page);
  if (found == known.end()) found = known.emplace(code_page, lookup(code_page)).first;
  return found->second.empty() ? nullptr : found->second.c_str();
}

}  // namespace winapi
