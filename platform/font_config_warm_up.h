#pragma once

#include <thread>

namespace vorundix {

// Reads the system's font configuration on another core while the toolkit starts: the first
// text the program lays out would otherwise wait for it (several milliseconds at each login).
// Fontconfig is safe to start from two threads at once; the one that finishes second drops its copy.
class FontConfigWarmUp {
public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

private:
    std::thread m_reader;
};

}  // namespace vorundix
