#pragma once

// artgen's log: one line per call, "[artgen] <level>: text", to stderr. printf style; pass outside
// text as an argument, never as the format. artgen logs on its own, without the engine, so that
// engine changes do not redraw the art.
namespace artgen {

void logLine(const char* level, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace artgen

#define ARTGEN_LOGE(...) ::artgen::logLine("error", __VA_ARGS__)
#define ARTGEN_LOGW(...) ::artgen::logLine("warning", __VA_ARGS__)
#define ARTGEN_LOGI(...) ::artgen::logLine("info", __VA_ARGS__)
