#pragma once

// Puts the engine's process-wide state back as a fresh process has it: the director reset and the
// autorelease pool drained, the store, the file utilities and the audio engine destroyed, the
// sprite-frame and texture caches emptied (cache keys repeat across runs: "assets/<name>"), no host
// installed and the system clock in use. The end of a test, and of a benchmark run. Game thread.
void resetEngineState();
