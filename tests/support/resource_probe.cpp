// resource-probe TYPE NAME [TYPE NAME]...: prints a line for each of its own resources asked for,
// its size and its bytes in hex, or the error FindResourceW gave, so that tests see what a
// running program finds after its file was updated. TYPE and NAME are numbers when they are
// digits, else text.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::u16string wide(const char* text) { return std::u16string(text, text + std::char_traits<char>::length(text)); }

LPCWSTR key(const std::u16string& text) {
  bool number = !text.empty() && text.find_first_not_of(u"0123456789") == std::u16string::npos;
  if (!number) return text.c_str();
  return MAKEINTRESOURCEW(std::strtoul(std::string(text.begin(), text.end()).c_str(), nullptr, 10));
}

void print_resource(const std::u16string& type, const std::u16string& name) {
  HRSRC found = FindResourceW(nullptr, key(name), key(type));
  if (!found) {
    std::printf("error %u\n", unsigned(GetLastError()));
    return;
  }
  auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(nullptr, found)));
  DWORD size = SizeofResource(nullptr, found);
  std::printf("size %u ", unsigned(size));
  for (DWORD i = 0; i < size; ++i) std::printf("%02x", bytes[i]);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc % 2 == 0) return 2;
  for (int i = 1; i < argc; i += 2) print_resource(wide(argv[i]), wide(argv[i + 1]));
  return 0;
}
