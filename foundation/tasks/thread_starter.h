// Starting a thread: the one step of a thread's life that can fail for want of resources, when
// std::thread throws std::system_error (or std::bad_alloc) and no thread runs. Code that starts
// threads of its own takes a ThreadStarter, so that a test can make the start fail, and goes on
// without the thread when it does.
#pragma once

#include <functional>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

// Starts body on a new thread; throws as std::thread does when it cannot.
using ThreadStarter = std::function<std::thread(std::function<void()> body)>;

// The system's: a plain std::thread.
std::thread StartSystemThread(std::function<void()> body);

// Starts body with start; a thread that is not joinable when none could start. Body becomes the
// starter's function inside the try, since holding it may allocate too.
template <typename Body> std::thread TryStartThread(const ThreadStarter& start, Body&& body)
{
    try {
        return start(std::forward<Body>(body));
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
    return std::thread();
}
