#pragma once
// The input opened for reading. Only a regular file is read. The open never blocks (a FIFO's
// would wait for a writer, with no window and no Cancel yet), and what was opened is checked on
// its descriptor, so nothing put at the path in between is read instead.

#include <string>
#include <sys/stat.h>

// The open descriptor, status receiving what it is. Raises EncodeError for a missing or
// unreadable file and a path that is not a regular file (or a link to one).
int OpenInputFile(const std::string& path, struct stat& status);
