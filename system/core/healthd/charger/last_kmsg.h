#pragma once

// The previous boot's kernel log, written to this boot's kernel log at the
// charger's start.

#include <string>
#include <vector>

namespace android {

// The files looked at, first non-empty one wins.
const std::vector<std::string>& LastKmsgPaths();

// Writes the last 32768 bytes at most of the first non-empty file of
// LastKmsgPaths() between two banner lines, in pieces of at most 256 bytes
// cut after their last line end; without one, the "Cold reset?" line.
void DumpLastKmsg();

}  // namespace android
