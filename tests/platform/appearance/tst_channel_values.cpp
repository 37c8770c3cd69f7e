// What the environment, the settings portal and XSETTINGS say, and that what makes no sense says
// nothing.
#include <QDBusVariant>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <limits>

#include "platform/appearance/forced_settings.h"
#include "platform/appearance/portal_values.h"
#include "platform/appearance/setting_values.h"
#include "platform/appearance/xsettings_property.h"
#include "quorvel_test_main.h"
#include "settings_description.h"

namespace {

const QString Appearance = QStringLiteral("org.freedesktop.appearance");
const QString Interface = QStringLiteral("org.gnome.desktop.interface");
const QString Accessibility = QStringLiteral("org.gnome.desktop.a11y.interface");
const QString KdeGeneral = QStringLiteral("org.kde.kdeglobals.General");
const QString KdeKde = QStringLiteral("org.kde.kdeglobals.KDE");

// One portal value: its namespace, key and value.
struct Entry {
    QString space;
    QString key;
    QVariant value;
};

// Operator [] makes a namespace's inner map at its first entry, so entries that share a namespace
// end up in one map.
portal_values::Namespaces namespacesOf(const QList<Entry>& entries) {
    portal_values::Namespaces namespaces;
    for (const Entry& entry : entries) {
        namespaces[entry.space].insert(entry.key, entry.value);
    }
    return namespaces;
}

// A QDBusVariant inside a QVariant, as a D-Bus value of type "variant" arrives. Calling it twice
// puts two such layers round the plain value.
QVariant wrapped(const QVariant& value) { return QVariant::fromValue(QDBusVariant(value)); }

// XSETTINGS bytes as a settings manager writes them, least significant
// byte first unless `bigEndian`.
class XSettingsWriter {
  public:
    // Writes the twelve bytes before the first setting: byte order at 0, three unused bytes, the
    // serial at 4 and the number of settings at 8. Rows in xsettings_data() change bytes by these
    // offsets, so the layout must stay as it is.
    explicit XSettingsWriter(bool bigEndian = false) : bigEndian_(bigEndian) {
        bytes_.append(bigEndian ? '\1' : '\0');
        bytes_.append(3, '\0');
        card(4, 7);  // serial
        countAt_ = bytes_.size();
        card(4, 0);
    }

    XSettingsWriter& integer(const QByteArray& name, qint32 value) {
        header(0, name);
        card(4, static_cast<quint32>(value));
        return *this;
    }

    XSettingsWriter& string(const QByteArray& name, const QByteArray& value) {
        header(1, name);
        card(4, static_cast<quint32>(value.size()));
        padded(value);
        return *this;
    }

    XSettingsWriter& colour(const QByteArray& name) {
        header(2, name);
        for (int i = 0; i < 4; ++i) {
            card(2, 0xffff);
        }
        return *this;
    }

    // Fills in the count on a copy, so the writer keeps its zero and can take further settings.
    // With six settings, least significant byte first, bytes 8 to 11 become 06 00 00 00.
    QByteArray bytes() const {
        QByteArray result = bytes_;
        const QByteArray count = cardBytes(4, static_cast<quint32>(count_));
        result.replace(countAt_, 4, count);
        return result;
    }

  private:
    // Each kind of setting starts with this, and it is also where settings are counted, so a new
    // kind has to go through here. "Net/ThemeName" is 13 bytes: 4 for type, gap and length, 16 for
    // the padded name and 4 for the last change make 24.
    void header(quint8 type, const QByteArray& name) {
        bytes_.append(static_cast<char>(type));
        bytes_.append('\0');
        card(2, static_cast<quint32>(name.size()));
        padded(name);
        card(4, 1);  // last change
        ++count_;
    }

    void padded(const QByteArray& value) {
        bytes_.append(value);
        // The outer % 4 matters when the size is already a multiple of four: 13 bytes get 3 zeros,
        // while 12 get (4 - 0) % 4 = 0 rather than 4.
        bytes_.append((4 - value.size() % 4) % 4, '\0');
    }

    // Takes the lowest `size` bytes of the value. For 7 in four bytes the shifts are 0, 8, 16, 24
    // and give 07 00 00 00; with bigEndian_ they run 24, 16, 8, 0 and give 00 00 00 07.
    QByteArray cardBytes(int size, quint32 value) const {
        QByteArray out;
        for (int i = 0; i < size; ++i) {
            const int shift = 8 * (bigEndian_ ? size - 1 - i : i);
            out.append(static_cast<char>((value >> shift) & 0xff));
        }
        return out;
    }

    void card(int size, quint32 value) { bytes_.append(cardBytes(size, value)); }

    QByteArray bytes_;
    const bool bigEndian_;
    qsizetype countAt_ = 0;
    int count_ = 0;
};

}  // namespace

// Lets a QVariant hold the list, as addColumn() and QFETCH need. It has to stand outside the
// namespace and before portal_data().
Q_DECLARE_METATYPE(QList<Entry>)

class TestChannelValues : public QObject {
    Q_OBJECT

  private slots:
    void fontSizes_data();
    void fontSizes();
    void textScaling_data();
    void textScaling();
    void portal_data();
    void portal();
    void xsettings_data();
    void xsettings();
    void forced_data();
    void forced();
};

void TestChannelValues::fontSizes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("points");  // -1: no size at all
    const double none = -1;
    QTest::newRow("a size") << "Cantarell 15" << 15.0;
    QTest::newRow("styles and a fraction") << "DejaVu Sans Bold Italic 13.5" << 13.5;
    // At 96 pixels and 72 points to the inch, 24 * 72 / 96 = 18.
    QTest::newRow("pixels") << "Sans 24px" << 18.0;
    QTest::newRow("trailing space") << "Sans 11 " << 11.0;
    QTest::newRow("empty") << "" << none;
    QTest::newRow("no size") << "Sans" << none;
    QTest::newRow("zero") << "Sans 0" << none;
    QTest::newRow("negative") << "Sans -5" << none;
    // A valid, finite number, so parsing alone doesn't refuse it; an upper bound has to.
    QTest::newRow("absurdly large") << "Sans 1e9" << none;
    QTest::newRow("not a number") << "Sans nan" << none;
    QTest::newRow("infinite") << "Sans inf" << none;
    QTest::newRow("a word where the size goes") << "Sans Bold" << none;
}

void TestChannelValues::fontSizes() {
    QFETCH(QString, name);
    QFETCH(double, points);
    QCOMPARE(setting_values::gtkFontSize(name).value_or(-1), points);
    // The same sizes in KDE's description of a font.
    const QString size = name.trimmed().section(QLatin1Char(' '), -1);
    // Skips pixel sizes, which KDE keeps in another field, and names without a space, which have
    // no size to take out. For the others the last word goes into the second field: "Sans 11 "
    // gives "Noto Sans,11,-1,5,50".
    if (!size.endsWith(QLatin1String("px")) && name.contains(QLatin1Char(' '))) {
        QCOMPARE(setting_values::kdeFontSize(QStringLiteral("Noto Sans,%1,-1,5,50").arg(size))
                     .value_or(-1),
                 points);
    }
}

void TestChannelValues::textScaling_data() {
    QTest::addColumn<double>("factor");
    QTest::addColumn<double>("taken");  // -1: ignored
    QTest::newRow("Large Text") << 1.25 << 1.25;
    QTest::newRow("one and a half") << 1.5 << 1.5;
    QTest::newRow("GNOME's smallest") << 0.5 << 0.5;
    QTest::newRow("GNOME's largest") << 3.0 << 3.0;
    QTest::newRow("zero") << 0.0 << -1.0;
    QTest::newRow("negative") << -1.5 << -1.0;
    QTest::newRow("a hundred") << 100.0 << -1.0;
    // Ordered comparisons with NaN are false, so a check that refuses what is below or above the
    // range would let it through.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << -1.0;
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << -1.0;
}

void TestChannelValues::textScaling() {
    QFETCH(double, factor);
    QFETCH(double, taken);
    QCOMPARE(setting_values::textScaling(factor).value_or(-1), taken);
}

void TestChannelValues::portal_data() {
    QTest::addColumn<QList<Entry>>("entries");
    QTest::addColumn<QString>("said");
    const auto u = [](uint value) { return QVariant::fromValue(value); };
    QTest::newRow("nothing") << QList<Entry>{} << "nothing";
    QTest::newRow("prefer dark") << QList<Entry>{{Appearance, "color-scheme", u(1)}}
                                 << "scheme dark";
    QTest::newRow("prefer light") << QList<Entry>{{Appearance, "color-scheme", u(2)}}
                                  << "scheme light";
    // Zero says nothing, so the theme's name decides. A theme's name also speaks about contrast,
    // which is why "usual contrast" appears here and not with a colour scheme alone.
    QTest::newRow("no preference leaves the theme to say")
        << QList<Entry>{{Appearance, "color-scheme", u(0)},
                        {Interface, "gtk-theme", QStringLiteral("Adwaita-dark")}}
        << "scheme dark, usual contrast";
    QTest::newRow("the scheme wins over the theme's name")
        << QList<Entry>{{Appearance, "color-scheme", u(2)},
                        {Interface, "gtk-theme", QStringLiteral("Adwaita-dark")}}
        << "scheme light, usual contrast";
    QTest::newRow("an unknown scheme")
        << QList<Entry>{{Appearance, "color-scheme", u(7)}} << "nothing";
    QTest::newRow("a scheme of the wrong type")
        << QList<Entry>{{Appearance, "color-scheme", QStringLiteral("dark")}} << "nothing";
    QTest::newRow("wrapped twice, as Read gives it")
        << QList<Entry>{{Appearance, "color-scheme", wrapped(wrapped(u(1)))}} << "scheme dark";
    QTest::newRow("GNOME's high contrast switch")
        << QList<Entry>{{Accessibility, "high-contrast", true}} << "high contrast";
    // QVariant would turn the int 1 into true if simply asked for a bool, so the value's type has
    // to be looked at first.
    QTest::newRow("high contrast as a number is no switch")
        << QList<Entry>{{Accessibility, "high-contrast", 1}} << "nothing";
    QTest::newRow("the freedesktop contrast")
        << QList<Entry>{{Appearance, "contrast", u(1)}} << "high contrast";
    // The switch at false doesn't overrule the theme: high contrast holds when either asks for it,
    // and the name also gives the light scheme.
    QTest::newRow("a HighContrast theme with the switch off")
        << QList<Entry>{{Accessibility, "high-contrast", false},
                        {Interface, "gtk-theme", QStringLiteral("HighContrast")}}
        << "scheme light, high contrast";
    // Font and scaling are reported side by side; the 15 is not multiplied by 1.25 at this stage.
    QTest::newRow("GNOME's font and Large Text")
        << QList<Entry>{{Interface, "font-name", QStringLiteral("Cantarell 15")},
                        {Interface, "text-scaling-factor", 1.25}}
        << "font 15, scaling 1.25";
    QTest::newRow("a font and scaling that make no sense")
        << QList<Entry>{{Interface, "font-name", QStringLiteral("Sans nan")},
                        {Interface, "text-scaling-factor", 100.0}}
        << "nothing";
    QTest::newRow("scaling of the wrong type")
        << QList<Entry>{{Interface, "text-scaling-factor", QStringLiteral("1.5")}} << "nothing";
    QTest::newRow("a steady cursor")
        << QList<Entry>{{Interface, "cursor-blink", false}, {Interface, "cursor-blink-time", 1200}}
        << "steady, blink 1200";
    QTest::newRow("a blink time out of range")
        << QList<Entry>{{Interface, "cursor-blink-time", 5}} << "nothing";
    // KDE's values arrive as strings, so the rate is the text "0", and zero means a cursor that
    // doesn't blink. The font's size is the second field, 14.
    QTest::newRow("KDE's scheme, font and blink rate")
        << QList<Entry>{{KdeGeneral, "ColorScheme", QStringLiteral("BreezeDark")},
                        {KdeGeneral, "font", QStringLiteral("Noto Sans,14,-1,5,50,0,0,0,0,0")},
                        {KdeKde, "CursorBlinkRate", QStringLiteral("0")}}
        << "scheme dark, usual contrast, font 14, steady";
    // Converting "soon" to a number yields 0 in Qt, the same as a steady cursor, so a failed
    // conversion has to be told apart from a real zero.
    QTest::newRow("KDE's blink rate as garbage")
        << QList<Entry>{{KdeKde, "CursorBlinkRate", QStringLiteral("soon")}} << "nothing";
    QTest::newRow("another namespace is not read")
        << QList<Entry>{{QStringLiteral("org.example"), "color-scheme", u(1)}} << "nothing";
}

void TestChannelValues::portal() {
    QFETCH(QList<Entry>, entries);
    QFETCH(QString, said);
    QCOMPARE(describe(portal_values::settingsFrom(namespacesOf(entries))), said);
}

void TestChannelValues::xsettings_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("said");  // "unreadable" when the property is refused whole
    // Six settings, of which Xft/DPI and the colour leave no trace in gnomeSaid; a reader must
    // still step over them by their right lengths. The colour stands last, so taking three bytes
    // off the end damages a value that isn't used, and the property is refused all the same.
    const QByteArray gnome = XSettingsWriter()
                                 .string("Net/ThemeName", "HighContrast")
                                 .string("Gtk/FontName", "Cantarell 15")
                                 .integer("Net/CursorBlink", 0)
                                 .integer("Net/CursorBlinkTime", 800)
                                 .integer("Xft/DPI", 98304)
                                 .colour("Gtk/Colour")
                                 .bytes();
    const QString gnomeSaid =
        QStringLiteral("scheme light, high contrast, font 15, steady, blink 800");
    QTest::newRow("GNOME's settings") << gnome << gnomeSaid;
    QTest::newRow("most significant byte first") << XSettingsWriter(true)
                                                        .string("Net/ThemeName", "HighContrast")
                                                        .string("Gtk/FontName", "Cantarell 15")
                                                        .integer("Net/CursorBlink", 0)
                                                        .integer("Net/CursorBlinkTime", 800)
                                                        .bytes()
                                                 << gnomeSaid;
    QTest::newRow("a dark theme, blinking") << XSettingsWriter()
                                                   .string("Net/ThemeName", "Adwaita-dark")
                                                   .integer("Net/CursorBlink", 1)
                                                   .bytes()
                                            << "scheme dark, usual contrast, blinks";
    // Twelve bytes with a count of zero: readable, but without content. The empty row after it has
    // no header and is refused.
    QTest::newRow("no settings") << XSettingsWriter().bytes() << "nothing";
    QTest::newRow("empty") << QByteArray() << "unreadable";
    QTest::newRow("a wrong byte order") << QByteArray(1, '\2') + gnome.mid(1) << "unreadable";
    QTest::newRow("truncated inside a setting") << gnome.left(gnome.size() - 3) << "unreadable";
    // The value is exactly 12 bytes and has no padding, so cutting 4 leaves "Cantarel" behind a
    // length that still says 12. With a value that needs padding, the cut would take fewer
    // letters.
    const QByteArray fontLast = XSettingsWriter().string("Gtk/FontName", "Cantarell 15").bytes();
    QTest::newRow("the last string cut short")
        << fontLast.left(fontLast.size() - 4) << "unreadable";
    QTest::newRow("cut after the header") << gnome.left(12) << "unreadable";
    // Offset 12 is the first setting's type, 14 and 15 its name's length, low byte first. Changing
    // the high byte turns 13 into 0x7f0d, or 32525.
    QByteArray longName = gnome;
    longName[15] = '\x7f';  // the first name's length, past the end
    QTest::newRow("a name's length past the end") << longName << "unreadable";
    QByteArray moreSettings = gnome;
    moreSettings[8] = '\x40';  // 64 settings where there are six
    QTest::newRow("more settings counted than there are") << moreSettings << "unreadable";
    // The writer uses types 0, 1 and 2. The length of a value of another type can't be told, so
    // the settings after it can't be found either.
    QByteArray unknownType = gnome;
    unknownType[12] = '\x09';
    QTest::newRow("a setting of an unknown type") << unknownType << "unreadable";
    // Well formed, so parse() accepts it; it is settingsFrom() that drops these values, by their
    // type or for their content.
    QTest::newRow("values of the wrong types") << XSettingsWriter()
                                                      .integer("Net/ThemeName", 1)
                                                      .string("Net/CursorBlink", "no")
                                                      .string("Gtk/FontName", "Sans -5")
                                                      .bytes()
                                               << "nothing";
}

void TestChannelValues::xsettings() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, said);
    const auto values = xsettings_property::parse(bytes);
    QCOMPARE(values ? describe(xsettings_property::settingsFrom(*values)) : "unreadable", said);
}

void TestChannelValues::forced_data() {
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("said");
    QTest::newRow("nothing forced") << QStringList() << QStringList() << "nothing";
    QTest::newRow("GTK_THEME HighContrast")
        << QStringList{"GTK_THEME=HighContrast"} << QStringList() << "scheme light, high contrast";
    QTest::newRow("GTK_THEME HighContrastInverse") << QStringList{"GTK_THEME=HighContrastInverse"}
                                                   << QStringList() << "scheme dark, high contrast";
    QTest::newRow("GTK_THEME HighContrast:dark") << QStringList{"GTK_THEME=HighContrast:dark"}
                                                 << QStringList() << "scheme dark, high contrast";
    QTest::newRow("GTK_THEME Adwaita:dark is no high contrast")
        << QStringList{"GTK_THEME=Adwaita:dark"} << QStringList() << "scheme dark, usual contrast";
    // "scheme none" is not "nothing": the scheme has been decided, namely that there is to be
    // none, whereas "nothing" decides nothing.
    QTest::newRow("a style of the user's keeps its colours")
        << QStringList{"QT_STYLE_OVERRIDE=Windows"} << QStringList() << "scheme none";
    QTest::newRow("-style on the command line")
        << QStringList() << QStringList{"-style=fusion"} << "scheme none";
    QTest::newRow("-style after -- is no option")
        << QStringList() << QStringList{"--", "-style"} << "nothing";
    // Forces the usual 10 points and a scaling of 1 instead of staying silent about text.
    QTest::newRow("QT_FONT_DPI sets the text size itself")
        << QStringList{"QT_FONT_DPI=144"} << QStringList() << "font 10, scaling 1";
}

void TestChannelValues::forced() {
    QFETCH(QStringList, environment);
    QFETCH(QStringList, arguments);
    QFETCH(QString, said);
    // A variable that a row of forced_data() sets must be listed here, or its value would stay for
    // the rows after it.
    const char* const names[] = {"GTK_THEME", "QT_STYLE_OVERRIDE", "QT_FONT_DPI"};
    QHash<QByteArray, QByteArray> saved;
    for (const char* name : names) {
        if (qEnvironmentVariableIsSet(name)) {
            saved.insert(name, qgetenv(name));
        }
        qunsetenv(name);
    }
    for (const QString& setting : environment) {
        // Splits at the first '='; section() from 1 runs to the end, so a value may contain
        // further '=' signs.
        qputenv(setting.section(QLatin1Char('='), 0, 0).toLocal8Bit().constData(),
                setting.section(QLatin1Char('='), 1).toLocal8Bit());
    }
    // Holds the bytes that argv points into, with the program's name first as main() would get it.
    // It is filled before any pointer is taken and must outlive the call to read().
    QList<QByteArray> storage{"XQuorvel"};
    for (const QString& argument : arguments) {
        storage << argument.toLocal8Bit();
    }
    QList<char*> argv;
    for (QByteArray& argument : storage) {
        argv << argument.data();
    }
    // Kept in a variable and compared after the environment is restored: a failing QCOMPARE
    // returns at once and would skip the restoring.
    const QString got = describe(forced_settings::read(static_cast<int>(argv.size()), argv.data()));
    for (const char* name : names) {
        qunsetenv(name);
    }
    for (auto it = saved.cbegin(); it != saved.cend(); ++it) {
        qputenv(it.key().constData(), it.value());
    }
    QCOMPARE(got, said);
}

QUORVEL_TEST_MAIN(TestChannelValues)
#include "tst_channel_values.moc"
