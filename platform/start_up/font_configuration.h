// fontconfig's configuration loaded on a thread of its own while the rest of start-up goes on.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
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
    // Once loaded, the thread also looks for the first of `families` that
    // has a face installed, which asked of Qt's font database would cost
    // the thread that builds the first window.
    explicit FontConfigurationLoad(QStringList families = {});
    ~FontConfigurationLoad();
    FontConfigurationLoad(const FontConfigurationLoad&) = delete;
    FontConfigurationLoad& operator=(const FontConfigurationLoad&) = delete;

    // Call before the first font: fontconfig, asked while its configuration
    // is still loading, would load a second one beside it.
    void wait();

    // After wait(): the first of the families given that has a face, an
    // empty string when none has; unset when none were given or nothing was
    // loaded ahead, for Qt to be asked instead.
    const std::optional<QString>& firstInstalled() const { return firstInstalled_; }

  private:
    std::optional<QString> firstInstalled_;
    std::thread thread_;
};
