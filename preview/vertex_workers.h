// The worker threads that turn a tick's show channels into vertices beside the GUI thread: one
// pool for every preview of the process (all draw on the GUI thread, one after another), made
// when the first preview asks for it, with a thread for each further core of the machine.
#pragma once

class WorkerPool;

WorkerPool& VertexWorkers();
