// fontconfig's configuration loaded ahead, on a thread that start-up waits for before the first
// font.
#include "platform/start_up/font_configuration.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

FontConfigurationLoad::FontConfigurationLoad() {
    try {
        // FcInit sets the configuration fontconfig's later calls use, from
        // any thread; Qt's font database calls it again and finds it loaded.
        thread_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // Qt loads it when it needs it, as it would have.
    }
}

FontConfigurationLoad::~FontConfigurationLoad() { wait(); }

void FontConfigurationLoad::wait() {
    if (thread_.joinable()) {
        thread_.join();
    }
}
