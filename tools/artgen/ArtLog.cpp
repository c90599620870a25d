/*
 * Formats into a fixed buffer before printing, so a message longer than 1023 characters is cut.
 */
#include "artgen/ArtLog.h"

#include <cstdarg>
#include <cstdio>

namespace artgen {

void logLine(const char* level, const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::fprintf(stderr, "[artgen] %s: %s\n", level, text);
}

}  // namespace artgen
