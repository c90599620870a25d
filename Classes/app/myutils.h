#pragma once

#include <string>

// Helpers shared by the game's widgets and data readers.
namespace myutils {

// The 32-bit xxHash (XXH32) with `seed` of a packaged file. `path` is resolved through the file
// search paths; a packaged result ("assets/<rel>") is streamed through the asset reader in blocks
// of 8192 bytes. 0 when there is no packaged access, when the resolved path is empty or absolute
// (a file on disk, not in the package), or when the file cannot be opened. Game thread.
unsigned int calcHashxx32(const std::string& path, unsigned int seed);

}  // namespace myutils
