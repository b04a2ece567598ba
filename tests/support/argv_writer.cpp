// argv-writer: writes its argument vector, argv[0] first, each argument followed by a zero
// byte, to the file that VELKO_ARGV_FILE names (through a file beside it, renamed once whole),
// so that tests see exactly the vector a started program got.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  const char* out = std::getenv("VELKO_ARGV_FILE");
  if (!out) return 2;
  std::string part = std::string(out) + ".part";
  std::FILE* f = std::fopen(part.c_str(), "wb");
  if (!f) return 3;
  for (int i = 0; i < argc; ++i) std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, f);
  if (std::fclose(f) != 0) return 4;
  return std::rename(part.c_str(), out) == 0 ? 0 : 5;
}
