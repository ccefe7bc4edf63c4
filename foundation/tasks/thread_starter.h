// Starting a thread: the one step of a thread's life that can fail for want of resources, when
// std::thread throws std::system_error (or std::bad_alloc) and no thread runs. Code that starts
// threads of its own takes a ThreadStarter, so that a test can make the start fail, and goes on
// without the thread when it does.
#pragma once

#include <functional>
#include <thread>

// Starts body on a new thread; throws as std::thread does when it cannot.
using ThreadStarter = std::function<std::thread(std::function<void()> body)>;

// The system's: a plain std::thread.
std::thread StartSystemThread(std::function<void()> body);
