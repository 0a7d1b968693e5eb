// Leaks on purpose: the sanitizer build's leak check must report it despite the suppressions.
#include <cstdio>
#include <cstring>

int main() {
  char* lost = new char[4096];
  std::strcpy(lost, "never freed");
  std::printf("%s\n", lost);
  lost = nullptr;
  return 0;
}
