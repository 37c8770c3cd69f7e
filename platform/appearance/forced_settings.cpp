// The environment variables and options by which a user overrides the desktop for one program.
#include "platform/appearance/forced_settings.h"

#include <QByteArray>
#include <QString>

#include <cstring>

#include "platform/appearance/setting_values.h"
#include "platform/appearance/text_scale.h"

namespace forced_settings {
namespace {

// Scans from index 1 and stops at a bare --, so a -style after it does not count. The environment
// is asked only when no argument chose a style.
bool choosesStyle(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (std::strcmp(argument, "--") == 0) {
            break;
        }
        // The lengths 7 and 8 take in the equals sign, so -stylesheet=x is not mistaken for
        // -style.
        if (std::strcmp(argument, "-style") == 0 || std::strcmp(argument, "--style") == 0 ||
            std::strncmp(argument, "-style=", 7) == 0 ||
            std::strncmp(argument, "--style=", 8) == 0) {
            return true;
        }
    }
    return !qEnvironmentVariableIsEmpty("QT_STYLE_OVERRIDE");
}

}  // namespace

appearance::Settings read(int argc, char** argv) {
    appearance::Settings settings;
    if (choosesStyle(argc, argv)) {
        settings.scheme = appearance::ColourScheme::NoPreference;
    }
    // Comes after the style check, so a non-empty GTK_THEME replaces the scheme set there.
    // HighContrast:dark gives Dark from the variant alone, while the name still decides the
    // contrast. A name that neither lookup knows yields NoPreference and false, not untouched
    // fields.
    const QString gtkTheme = qEnvironmentVariable("GTK_THEME");
    if (!gtkTheme.isEmpty()) {
        const QString name = gtkTheme.section(QLatin1Char(':'), 0, 0);
        const bool darkVariant = gtkTheme.section(QLatin1Char(':'), 1) == QLatin1String("dark");
        settings.scheme = darkVariant ? appearance::ColourScheme::Dark
                                      : setting_values::themeScheme(name).value_or(
                                            appearance::ColourScheme::NoPreference);
        settings.highContrast = setting_values::themeHighContrast(name).value_or(false);
    }
    // Any non-empty value counts; the number itself is not read here.
    if (!qEnvironmentVariableIsEmpty("QT_FONT_DPI")) {
        settings.fontPointSize = text_scale::UsualPointSize;
        settings.textScaling = 1;
    }
    return settings;
}

}  // namespace forced_settings
