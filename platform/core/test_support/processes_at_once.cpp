/*
 * Forks children that each run a body and exit with its answer, then counts those that exited with
 * success. A fork that failed counts as a failure.
 */
#include "platform/core/test_support/processes_at_once.h"

#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool Succeeded(pid_t child)
{
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == EXIT_SUCCESS;
}

} // namespace

bool RunInChild(const std::function<bool()>& body)
{
    const pid_t child = fork();
    if (child == 0) {
        // _Exit means the child runs none of the parent's static destructors or exit handlers.
        std::_Exit(body() ? EXIT_SUCCESS : EXIT_FAILURE);
    }
    return Succeeded(child);
}

int RunAtOnce(const std::vector<std::function<bool()>>& bodies)
{
    int gate[2];
    if (pipe(gate) != 0) {
        return 0;
    }
    std::vector<pid_t> children;
    for (const std::function<bool()>& body : bodies) {
        const pid_t child = fork();
        if (child == 0) {
            // A child that kept its copy of the write end open would never see the pipe end, and
            // would wait forever.
            close(gate[1]);
            char byte;
            // Every child waits here until the parent closes the gate's other end.
            const bool letGo = read(gate[0], &byte, 1) == 0;
            std::_Exit(letGo && body() ? EXIT_SUCCESS : EXIT_FAILURE);
        }
        children.push_back(child);
    }
    close(gate[0]);
    close(gate[1]);
    int succeeded = 0;
    for (const pid_t child : children) {
        succeeded += Succeeded(child) ? 1 : 0;
    }
    return succeeded;
}
