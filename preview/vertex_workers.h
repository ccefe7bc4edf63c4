// The worker threads that turn a tick's show channels into vertices beside the GUI thread: one
// pool for every preview of the process (all draw on the GUI thread, one after another), made
// when the first preview asks for it, with a thread for each further core of the machine (fewer,
// or none, when the system refuses threads: the GUI thread then draws every channel itself).
// A task's exception, such as std::bad_alloc while a channel's points buffer grows, comes back
// on the GUI thread out of the tick's drawing, as it would without the pool; nothing in the
// preview catches it, so it leaves the toolkit's main loop and the toolkit's entry point ends the
// program with a failure status.
#pragma once

class WorkerPool;

WorkerPool& VertexWorkers();
