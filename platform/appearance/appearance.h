// The one description of how the desktop wants the windows to look and read, and what one of
// its channels says about it.
#pragma once

#include <optional>

namespace appearance {

enum class ColourScheme { NoPreference, Light, Dark };

// What the windows are given: the colours, the contrast, the text size and
// the text cursor the desktop asks for.
struct Appearance {
    ColourScheme scheme = ColourScheme::NoPreference;
    bool highContrast = false;
    // The user's interface font, in points; 0 when no channel names one.
    double fontPointSize = 0;
    // GNOME's Large Text: a factor on every text.
    double textScaling = 1;
    bool cursorBlinks = true;
    // One whole blink, shown and hidden, in milliseconds; 0 for the theme's.
    int cursorBlinkTime = 0;

    bool operator==(const Appearance&) const = default;
};

// What one channel (the environment, the settings portal, XSETTINGS, the
// settings files) says; a setting it does not name is left to the channels
// below it.
struct Settings {
    std::optional<ColourScheme> scheme;
    std::optional<bool> highContrast;
    std::optional<double> fontPointSize;
    std::optional<double> textScaling;
    std::optional<bool> cursorBlinks;
    std::optional<int> cursorBlinkTime;

    bool operator==(const Settings&) const = default;
};

// `above` over `below`: each setting `above` names replaces `below`'s.
Settings overlay(const Settings& below, const Settings& above);

// The settings as the windows get them, defaults where nothing was said.
Appearance resolve(const Settings& settings);

}  // namespace appearance
