/*
 * Starts a plain std::thread, which throws when no thread can start.
 */
#include "foundation/tasks/thread_starter.h"

#include <utility>

std::thread StartSystemThread(std::function<void()> body)
{
    return std::thread(std::move(body));
}
