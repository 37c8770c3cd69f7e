// The XSETTINGS wire format: a byte order, a serial, then named integers, strings and colours.
#include "platform/appearance/xsettings_property.h"

#include <QColor>

#include "platform/appearance/setting_values.h"

namespace xsettings_property {
namespace {

// Reads the property front to back; every read checks that its bytes are
// there, and a failed one spoils the rest.
class Reader {
  public:
    // Keeps a reference, not a copy: `bytes` must outlive the reader.
    Reader(const QByteArray& bytes, bool mostSignificantFirst)
        : bytes_(bytes), bigEndian_(mostSignificantFirst) {}

    bool ok() const { return ok_; }

    // Reads an unsigned number of `size` bytes, most significant byte first whatever the order in
    // the property. With the bytes 34 12 in little-endian order and size 2, the loop takes index
    // 1, then 0, and gives 0x1234. Past the end it returns 0 and doesn't move, so a caller must
    // look at ok() before relying on a 0.
    quint32 card(int size) {
        if (!has(size)) {
            return 0;
        }
        quint32 value = 0;
        for (int i = 0; i < size; ++i) {
            const auto byte = static_cast<quint8>(bytes_[at_ + (bigEndian_ ? i : size - 1 - i)]);
            value = (value << 8) | byte;
        }
        at_ += size;
        return value;
    }

    // `length` bytes, then the padding up to a multiple of four.
    QByteArray padded(quint32 length) {
        // Widened to 64 bits before adding, so a length near the 32-bit maximum can't wrap to a
        // small one and pass the check. A length of 13 takes 16 bytes, 12 takes 12.
        const qint64 whole = (static_cast<qint64>(length) + 3) / 4 * 4;
        if (!has(whole)) {
            return {};
        }
        const QByteArray result = bytes_.mid(at_, length);
        at_ += whole;
        return result;
    }

    void skip(int size) {
        if (has(size)) {
            at_ += size;
        }
    }

  private:
    // Once false, ok_ stays false, even for a later read that would fit. at_ moves only after this
    // check, so it never passes the end and the subtraction never goes negative.
    bool has(qint64 size) {
        ok_ = ok_ && size <= bytes_.size() - at_;
        return ok_;
    }

    const QByteArray& bytes_;
    const bool bigEndian_;
    qsizetype at_ = 0;
    bool ok_ = true;
};

enum Type : quint32 { Integer = 0, String = 1, Colour = 2 };

}  // namespace

std::optional<QHash<QByteArray, QVariant>> parse(const QByteArray& bytes) {
    // The emptiness test must come first, as it guards the look at the first byte.
    if (bytes.isEmpty() || (bytes[0] != 0 && bytes[0] != 1)) {
        return std::nullopt;
    }
    Reader reader(bytes, bytes[0] == 1);
    reader.skip(4);  // the byte order and its padding
    reader.card(4);  // the serial
    const quint32 count = reader.card(4);
    QHash<QByteArray, QVariant> values;
    // Each setting takes twelve bytes at least, so `count` cannot keep the
    // loop going past the end for long.
    for (quint32 i = 0; i < count && reader.ok(); ++i) {
        const quint32 type = reader.card(1);
        reader.skip(1);
        // The length is read before the name it measures, being the argument of that read.
        const QByteArray name = reader.padded(reader.card(2));
        reader.card(4);  // the serial of its last change
        QVariant value;
        switch (type) {
            case Integer:
                // A value above the largest int comes out negative, which is how negative settings
                // travel.
                value = static_cast<int>(reader.card(4));
                break;
            case String:
                value = QString::fromUtf8(reader.padded(reader.card(4)));
                break;
            case Colour: {
                // Blue comes before green on the wire, while QColor takes green first. Reading
                // into named variables also fixes the order of the reads, which function arguments
                // would leave open.
                const quint32 red = reader.card(2);
                const quint32 blue = reader.card(2);
                const quint32 green = reader.card(2);
                const quint32 alpha = reader.card(2);
                value = QColor::fromRgba64(static_cast<quint16>(red), static_cast<quint16>(green),
                                           static_cast<quint16>(blue), static_cast<quint16>(alpha));
                break;
            }
            default:
                // The size of an unknown type's value is unknown too, so the next setting could
                // not be found.
                return std::nullopt;
        }
        // A read that failed midway has left zeros or empty strings, which must not pass for a
        // setting. If a name occurs twice, the later value replaces the earlier.
        if (reader.ok()) {
            values.insert(name, value);
        }
    }
    // Settings read before the failure are dropped as well: the caller gets the whole property or
    // nothing.
    if (!reader.ok()) {
        return std::nullopt;
    }
    return values;
}

appearance::Settings settingsFrom(const QHash<QByteArray, QVariant>& values) {
    const auto string = [&values](const char* name) -> std::optional<QString> {
        // A missing name yields an invalid QVariant, so the type test covers both an absent
        // setting and one of the wrong type. Without it, toString() would turn an integer into
        // text.
        const QVariant value = values.value(name);
        if (value.userType() != QMetaType::QString) {
            return std::nullopt;
        }
        return value.toString();
    };
    const auto integer = [&values](const char* name) -> std::optional<int> {
        const QVariant value = values.value(name);
        if (value.userType() != QMetaType::Int) {
            return std::nullopt;
        }
        return value.toInt();
    };
    // Fields whose setting is absent or of another type keep the value they are constructed with.
    appearance::Settings settings;
    // One theme name decides both the scheme and the high contrast.
    if (const std::optional<QString> theme = string("Net/ThemeName")) {
        settings.scheme = setting_values::themeScheme(*theme);
        settings.highContrast = setting_values::themeHighContrast(*theme);
    }
    if (const std::optional<QString> font = string("Gtk/FontName")) {
        settings.fontPointSize = setting_values::gtkFontSize(*font);
    }
    if (const std::optional<int> blink = integer("Net/CursorBlink")) {
        settings.cursorBlinks = *blink != 0;
    }
    if (const std::optional<int> time = integer("Net/CursorBlinkTime")) {
        settings.cursorBlinkTime = setting_values::blinkTime(*time);
    }
    return settings;
}

}  // namespace xsettings_property
