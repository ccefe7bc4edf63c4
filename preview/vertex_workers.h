// The worker threads that turn a tick's show channels into vertices beside the GUI thread: one
// pool for every preview of the process (all draw on the GUI thread, one after another), made
// when the first preview asks for it, with a thread for each further core the process may use
// (fewer, or none, when the system refuses threads: the GUI thread then draws every channel itself).
// A task's exception, such as std::bad_alloc while a channel's points buffer grows, comes back
// on the GUI thread out of the drawing, as it would without the pool. Nothing in the preview
// catches it: the window system's backend takes it where the tick or the paint was called from
// (the timer's source, the toolkit's event code) and hands it to the toolkit, whose main loop
// then ends and rethrows it, so that the program ends with a failure status and a message.
#pragma once

class WorkerPool;

WorkerPool& VertexWorkers();
