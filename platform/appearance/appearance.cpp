// Stacking the channels' settings into one appearance.
#include "platform/appearance/appearance.h"

namespace appearance {
namespace {

// Merges partial settings field by field, then fills the gaps. overlay() copies the lower layer
// and has take() overwrite the fields the upper one holds. Presence counts, not truth: an upper
// highContrast of false still replaces a lower true.
template <typename T>
void take(std::optional<T>& into, const std::optional<T>& from) {
    if (from) {
        into = from;
    }
}

}  // namespace

// A field added to Settings needs a line here and in resolve(), or its value is silently lost.
Settings overlay(const Settings& below, const Settings& above) {
    Settings result = below;
    take(result.scheme, above.scheme);
    take(result.highContrast, above.highContrast);
    take(result.fontPointSize, above.fontPointSize);
    take(result.textScaling, above.textScaling);
    take(result.cursorBlinks, above.cursorBlinks);
    take(result.cursorBlinkTime, above.cursorBlinkTime);
    return result;
}

Appearance resolve(const Settings& settings) {
    Appearance result;
    // The fallback is the fresh result's own initialiser, so defaults are kept in one place.
    result.scheme = settings.scheme.value_or(result.scheme);
    result.highContrast = settings.highContrast.value_or(result.highContrast);
    result.fontPointSize = settings.fontPointSize.value_or(result.fontPointSize);
    result.textScaling = settings.textScaling.value_or(result.textScaling);
    result.cursorBlinks = settings.cursorBlinks.value_or(result.cursorBlinks);
    result.cursorBlinkTime = settings.cursorBlinkTime.value_or(result.cursorBlinkTime);
    return result;
}

}  // namespace appearance
