// fontconfig's configuration loaded ahead, on a thread that start-up waits for before the first
// font.
#include "platform/start_up/font_configuration.h"

#include <fontconfig/fontconfig.h>

#include <system_error>
#include <utility>

namespace {

// Whether any face of `family` is installed, in the configuration loaded.
std::optional<bool> installed(const QString& family) {
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* asked = FcObjectSetBuild(FC_FAMILY, nullptr);
    std::optional<bool> has;
    if (pattern != nullptr && asked != nullptr &&
        FcPatternAddString(pattern, FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(family.toUtf8().constData()))) {
        if (FcFontSet* faces = FcFontList(nullptr, pattern, asked); faces != nullptr) {
            has = faces->nfont > 0;
            FcFontSetDestroy(faces);
        }
    }
    if (asked != nullptr) {
        FcObjectSetDestroy(asked);
    }
    if (pattern != nullptr) {
        FcPatternDestroy(pattern);
    }
    return has;
}

std::optional<QString> firstInstalledOf(const QStringList& families) {
    for (const QString& family : families) {
        const std::optional<bool> has = installed(family);
        if (!has) {
            return std::nullopt;
        }
        if (*has) {
            return family;
        }
    }
    return QString();
}

}  // namespace

FontConfigurationLoad::FontConfigurationLoad(QStringList families) {
    try {
        // FcInit sets the configuration fontconfig's later calls use, from
        // any thread; Qt's font database calls it again and finds it loaded.
        thread_ = std::thread([this, families = std::move(families)] {
            if (FcInit() && !families.isEmpty()) {
                firstInstalled_ = firstInstalledOf(families);
            }
        });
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
