// A module with a thread-local block of its own, for the test of the leak check at exit
// (foundation/tasks/exit_leak_check_test.cpp). A module opened at run time gets its TLS block
// from malloc when a thread first touches it, through __tls_get_addr.
#include <cstddef>

namespace {

thread_local char probeBlock[40];

} // namespace

extern "C" size_t ProbeBlockSize()
{
    return sizeof probeBlock;
}

extern "C" char* TouchProbeBlock()
{
    probeBlock[0] = 1;
    return probeBlock;
}
