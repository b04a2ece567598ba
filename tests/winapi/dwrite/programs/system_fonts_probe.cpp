// A program that reads the system collection as programs do (the system's fontconfig
// configuration, with the facts kept between runs), for the tests of those kept facts. It
// prints each family, the family each argument's name finds ("-" for none), the interface
// font's family, and how many times it loaded the configuration.
#include <windows.h>

#include <cstdio>
#include <string>

#include "dwrite.h"
#include "winapi_testing.h"

namespace {

std::string narrow(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out += c < 0x80 ? char(c) : '?';
  return out;
}

std::u16string widen(const char* text) {
  std::u16string out;
  for (; *text; ++text) out += char16_t(static_cast<unsigned char>(*text));
  return out;
}

std::u16string family_name(IDWriteFontCollection* fonts, UINT32 index) {
  IDWriteFontFamily* family = nullptr;
  IDWriteLocalizedStrings* names = nullptr;
  std::u16string text;
  UINT32 at = 0, length = 0;
  BOOL exists = FALSE;
  if (SUCCEEDED(fonts->GetFontFamily(index, &family)) && SUCCEEDED(family->GetFamilyNames(&names)) &&
      SUCCEEDED(names->FindLocaleName(u"en-us", &at, &exists)) && exists &&
      SUCCEEDED(names->GetStringLength(at, &length))) {
    text.assign(length + 1, u'\0');
    names->GetString(at, text.data(), length + 1);
    text.resize(length);
  }
  if (names) names->Release();
  if (family) family->Release();
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  winapi_testing::use_system_font_configuration();
  IDWriteFactory* factory = nullptr;
  IDWriteFontCollection* fonts = nullptr;
  if (FAILED(DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, IID_IDWriteFactory, reinterpret_cast<IUnknown**>(&factory))) ||
      FAILED(factory->GetSystemFontCollection(&fonts, FALSE)))
    return 1;
  for (UINT32 i = 0; i < fonts->GetFontFamilyCount(); ++i)
    std::printf("family %s\n", narrow(family_name(fonts, i)).c_str());
  for (int i = 1; i < argc; ++i) {
    UINT32 index = 0;
    BOOL exists = FALSE;
    fonts->FindFamilyName(widen(argv[i]).c_str(), &index, &exists);
    std::printf("name %s %s\n", argv[i], exists ? narrow(family_name(fonts, index)).c_str() : "-");
  }
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  std::printf("sans %s\n", narrow(metrics.lfMessageFont.lfFaceName).c_str());
  std::printf("loads %u\n", winapi_testing::font_configuration_loads());
  fonts->Release();
  factory->Release();
  return 0;
}
