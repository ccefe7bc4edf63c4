// The leak check that ends every test program of the sanitizer tree. It also scans the TLS
// blocks that modules opened at run time get from malloc, which it learns of through
// __tls_get_addr; up to GCC 13 the runtime takes such a block that starts 16 bytes into a page for
// one with a glibc 2.19 header, reads the two words before it as a place and a size, and its
// tracer then dies on that memory at exit ("Tracer caught signal 11"), failing a program whose
// tests all passed. The test runs keep the runtime from following __tls_get_addr (the Makefile's
// LSAN_OPTIONS): glibc keeps those blocks on the heap, where the check finds them anyway.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr uintptr_t kPage = 4096;
// Where the runtime looks for the old header.
constexpr uintptr_t kMisreadOffset = 16;
// Far more blocks than a page holds.
constexpr int32_t kMostFillers = 100000;

// A block put where the runtime misreads it, on the thread that ends the program: the program
// must still end with status 0, which ctest checks.
TEST(ExitLeakCheckTest, ADynamicTlsBlockWhereTheRuntimeLooksForAnOldHeaderEndsNothing)
{
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "only the address sanitizer's leak check reads these blocks";
#else
    void* module = dlopen(ZYL_TLS_PROBE, RTLD_NOW);
    ASSERT_NE(module, nullptr) << dlerror();
    const auto size = reinterpret_cast<size_t (*)()>(dlsym(module, "ProbeBlockSize"));
    const auto touch = reinterpret_cast<char* (*)()>(dlsym(module, "TouchProbeBlock"));
    ASSERT_TRUE(size != nullptr && touch != nullptr);
    // Blocks of the TLS block's size come one after another: once the next one would start 16
    // bytes into a page, the TLS block is made and takes it.
    std::vector<void*> fillers{std::malloc(size())};
    for (int32_t i = 0; i < kMostFillers; ++i) {
        fillers.push_back(std::malloc(size()));
        const auto last = reinterpret_cast<uintptr_t>(fillers.back());
        const uintptr_t stride = last - reinterpret_cast<uintptr_t>(fillers[fillers.size() - 2]);
        if ((last + stride) % kPage == kMisreadOffset)
            break;
    }
    const char* block = touch();
    for (void* filler : fillers)
        std::free(filler);
    // Where the block goes is the allocator's choice; where it did not go where the runtime
    // misreads, there is nothing to try, which is no fault of the program.
    if (reinterpret_cast<uintptr_t>(block) % kPage != kMisreadOffset)
        GTEST_SKIP() << "the TLS block went elsewhere: the misread is not tried";
#endif
}

} // namespace
