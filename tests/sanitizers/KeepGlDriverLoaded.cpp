// Sanitizer builds only: keeps the system's GL driver mapped after the GL library unloads it at exit.
// Leaks inside the driver then name it in the leak report, where the suppression file can match it;
// unloaded, they show as "<unknown module>" and cannot be told from ours.
#include <dlfcn.h>

#include <initializer_list>

namespace {
[[gnu::constructor]] void keepGlDriverLoaded() {
  // Debian's Mesa drivers are one file under several names; loading it once by any name keeps it.
  for (const char* driver : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so"})
    if (dlopen(driver, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE)) return;
}
}  // namespace
