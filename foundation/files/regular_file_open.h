#pragma once
// Opening a file by name that the program reads or writes as a file of its own. open() of a FIFO
// waits until another process opens its other end, which may be never, with the GUI thread held
// and no way to end it but SIGKILL; a device or socket is no file of ours either. So a name is
// opened without waiting and kept only when it names a regular file.

#include <string>
#include <sys/types.h>

// errno after a name was refused for being neither a regular file nor a folder (a FIFO, a device,
// a socket). It lies outside the system's own numbers; OpenErrorText gives its text.
constexpr int kNotRegularFileError = 0x7A0001;
constexpr const char* kNotRegularFileText = "Not a regular file!";

// The open handle (close-on-exec, blocking again for the reads and writes that follow), or -1
// with errno set: the system's reason, EISDIR for a folder, kNotRegularFileError for anything
// else that is not a regular file. `flags` are open()'s; O_CREAT makes a regular file.
int OpenRegularFile(const char* path, int flags, mode_t mode = 0);

// Whether `path` names a regular file, found the same way (the file is opened and closed again),
// for a name that another layer opens itself; false with errno set as OpenRegularFile sets it.
bool IsOpenableRegularFile(const char* path);

// The text for an errno value that OpenRegularFile left: the system's own, or kNotRegularFileText.
std::string OpenErrorText(int error);
