// Shows what the engine can do so far, until the runner exists.
#include <cstdio>

int main() {
  std::puts("velko: foundation demo");
  return 0;
}
