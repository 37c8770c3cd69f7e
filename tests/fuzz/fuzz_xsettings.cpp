// libFuzzer entry: arbitrary bytes as an X settings manager's _XSETTINGS_SETTINGS property.
#include <QByteArray>
#include <QColor>

#include <cstddef>
#include <cstdint>

#include "platform/appearance/setting_values.h"
#include "platform/appearance/xsettings_property.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto values = xsettings_property::parse(bytes);
    if (!values) {
        return 0;
    }
    // Every value is one of the three kinds the format has, and every name
    // came out of the input.
    for (auto value = values->cbegin(); value != values->cend(); ++value) {
        const int type = value.value().userType();
        if ((type != QMetaType::Int && type != QMetaType::QString && type != QMetaType::QColor) ||
            value.key().size() > bytes.size()) {
            __builtin_trap();
        }
    }
    // What the settings say is within the bounds believed.
    const appearance::Settings settings = xsettings_property::settingsFrom(*values);
    if ((settings.fontPointSize && (*settings.fontPointSize <= 0 ||
                                    *settings.fontPointSize > setting_values::MaximumPointSize)) ||
        (settings.cursorBlinkTime &&
         (*settings.cursorBlinkTime < setting_values::MinimumBlinkTime ||
          *settings.cursorBlinkTime > setting_values::MaximumBlinkTime))) {
        __builtin_trap();
    }
    return 0;
}
