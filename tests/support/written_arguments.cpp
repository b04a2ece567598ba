// The writer's file holds each argument followed by a zero byte; it appears whole, by a rename.
#include "support/written_arguments.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

namespace winapi_test {

std::vector<std::string> written_arguments(const std::filesystem::path& file) {
  for (int i = 0; i < 1000 && !std::filesystem::exists(file); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(file, std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> arguments;
  for (size_t start = 0, end; (end = all.find('\0', start)) != std::string::npos; start = end + 1)
    arguments.push_back(all.substr(start, end - start));
  return arguments;
}

}  // namespace winapi_test
