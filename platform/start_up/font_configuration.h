// fontconfig's configuration loaded on a thread of its own while the rest of start-up goes on.
#pragma once

#include <thread>

// Starts loading fontconfig's configuration and font caches, which Qt would
// otherwise load when the first font is resolved, and which is most of that
// font's cost where the fonts are few. The configuration is fontconfig's
// own and the same the program would load itself: the user's files and
// FONTCONFIG_FILE apply as ever. wait() returns once it is loaded; so does
// the destructor. Where no thread can start, nothing is loaded ahead.
// Start it once the start-up checks have passed: its thread opens and
// parses files, which needs the process's limits in place, and a program
// that refuses to start has no use for fonts (fontconfig's parser also
// leaves an allocation behind that a leak checker reports at exit).
class FontConfigurationLoad {
  public:
    FontConfigurationLoad();
    ~FontConfigurationLoad();
    FontConfigurationLoad(const FontConfigurationLoad&) = delete;
    FontConfigurationLoad& operator=(const FontConfigurationLoad&) = delete;

    // Call before the first font: fontconfig, asked while its configuration
    // is still loading, would load a second one beside it.
    void wait();

  private:
    std::thread thread_;
};
