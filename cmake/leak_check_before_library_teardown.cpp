// Linked into the programs that the gui tests start, in the sanitizer tree only. The leak checker
// makes its end-of-process check after the shared libraries' destructors, and among them the GL
// dispatcher unloads the vendor library it loaded: what that library still held (its display and
// context records) loses its last reference there and would be reported as leaked. Registered from
// the program's own start-up, this check runs once main has returned and the program's own objects
// are gone, before any library's destructor.
#include <sanitizer/lsan_interface.h>

#include <cstdlib>

namespace {

[[gnu::constructor]] void CheckLeaksBeforeLibraryTeardown()
{
    std::atexit(__lsan_do_leak_check);
}

} // namespace
