// GVDB as dconf writes it: a header, one hash table of items, each a key segment under its
// parent, and variants for the values.
#include "platform/appearance/dconf_database.h"

#include <QtEndian>

#include <cstring>

namespace dconf_database {
namespace {

// Reads the values out of a GVDB file held in memory. parse() settles the byte order from the
// signature, finds the item array behind the root table's bloom and bucket words, copies the
// items, then rebuilds each value's path by walking parent indexes upwards. A range or parent
// index it finds out of bounds gives up the whole file, while a value of an unsupported type is
// merely skipped.
constexpr quint32 SignatureStart = 0x72615647;  // "GVar"
constexpr quint32 SignatureEnd = 0x746e6169;    // "iant"
constexpr qsizetype HeaderSize = 24;
constexpr qsizetype ItemSize = 24;
constexpr quint32 NoParent = 0xffffffff;
// Deeper than any key dconf writes; a loop of parents ends here.
constexpr int MaximumDepth = 64;

// Keeps a reference to the bytes, so they must outlive it. card32() and card16() do not check
// their offset: the caller has to have proved the range first.
class Reader {
  public:
    Reader(const QByteArray& bytes, bool bigEndian) : bytes_(bytes), bigEndian_(bigEndian) {}

    bool has(quint64 start, quint64 size) const {
        // Subtracting instead of adding start and size avoids wrapping, and the first test keeps
        // the subtraction from going below zero. In 24 bytes, start 20 allows a size of 4 but not
        // 5.
        return start <= static_cast<quint64>(bytes_.size()) &&
               size <= static_cast<quint64>(bytes_.size()) - start;
    }
    quint32 card32(qsizetype at) const {
        quint32 value = 0;
        std::memcpy(&value, bytes_.constData() + at, sizeof value);
        return bigEndian_ ? qFromBigEndian(value) : qFromLittleEndian(value);
    }
    quint16 card16(qsizetype at) const {
        quint16 value = 0;
        std::memcpy(&value, bytes_.constData() + at, sizeof value);
        return bigEndian_ ? qFromBigEndian(value) : qFromLittleEndian(value);
    }
    QByteArray slice(quint64 start, quint64 size) const {
        return bytes_.mid(static_cast<qsizetype>(start), static_cast<qsizetype>(size));
    }
    bool bigEndian() const { return bigEndian_; }

  private:
    const QByteArray& bytes_;
    const bool bigEndian_;
};

// A serialised variant: the value, a zero byte, then the value's type.
QVariant variantValue(const QByteArray& variant, bool bigEndian) {
    // Searched from the end because the value may hold zero bytes itself: the string "ab" is
    // stored as a, b, 0, 0, s, and the last zero is the separator.
    const qsizetype separator = variant.lastIndexOf('\0');
    if (separator < 0) {
        return {};
    }
    const QByteArray type = variant.mid(separator + 1);
    const QByteArray data = variant.left(separator);
    if (type == "d" && data.size() == 8) {
        quint64 bits = 0;
        std::memcpy(&bits, data.constData(), sizeof bits);
        // The byte order is settled on the integer bits, before they are read as a double.
        bits = bigEndian ? qFromBigEndian(bits) : qFromLittleEndian(bits);
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // An empty value fails this test, so the length below cannot become negative.
    if (type == "s" && data.endsWith('\0')) {
        return QString::fromUtf8(data.left(data.size() - 1));
    }
    if (type == "b" && data.size() == 1) {
        return data.at(0) != 0;
    }
    if (type == "i" && data.size() == 4) {
        quint32 bits = 0;
        std::memcpy(&bits, data.constData(), sizeof bits);
        return static_cast<int>(bigEndian ? qFromBigEndian(bits) : qFromLittleEndian(bits));
    }
    return {};
}

}  // namespace

std::optional<QHash<QString, QVariant>> parse(const QByteArray& bytes) {
    if (bytes.size() < HeaderSize) {
        return std::nullopt;
    }
    quint32 first = 0;
    std::memcpy(&first, bytes.constData(), sizeof first);
    // Anything but the little-endian signature is provisionally taken as big-endian; the check
    // below rejects files that match in neither order.
    const bool bigEndian = qFromLittleEndian(first) != SignatureStart;
    const Reader reader(bytes, bigEndian);
    if (reader.card32(0) != SignatureStart || reader.card32(4) != SignatureEnd) {
        return std::nullopt;
    }
    const quint64 rootStart = reader.card32(16);
    const quint64 rootEnd = reader.card32(20);
    // Eight bytes cover the two counts read next, so those reads stay inside the file.
    if (rootEnd < rootStart || rootEnd - rootStart < 8 ||
        !reader.has(rootStart, rootEnd - rootStart)) {
        return std::nullopt;
    }
    const quint64 bloomWords = reader.card32(static_cast<qsizetype>(rootStart)) & ((1u << 27) - 1);
    const quint64 buckets = reader.card32(static_cast<qsizetype>(rootStart + 4));
    // Skips the two counts, then the bloom words and buckets at 4 bytes each: a root at 24 with no
    // bloom words and 3 buckets has its items at 44. The 64-bit arithmetic cannot overflow with
    // 32-bit counts.
    const quint64 itemsStart = rootStart + 8 + 4 * (bloomWords + buckets);
    if (itemsStart > rootEnd) {
        return std::nullopt;
    }
    // Rounds down, so each item read below lies wholly inside the table and its fixed fields need
    // no further check.
    const quint64 count = (rootEnd - itemsStart) / ItemSize;
    struct Item {
        quint32 parent;
        QByteArray key;
        char type;
        quint64 valueStart;
        quint64 valueEnd;
    };
    QList<Item> items;
    items.reserve(static_cast<qsizetype>(count));
    for (quint64 i = 0; i < count; ++i) {
        const auto at = static_cast<qsizetype>(itemsStart + i * ItemSize);
        const quint64 keyStart = reader.card32(at + 8);
        const quint64 keySize = reader.card16(at + 12);
        if (!reader.has(keyStart, keySize)) {
            return std::nullopt;
        }
        // Items of every type are kept, in file order, because parent fields are indexes into this
        // list; leaving one out would shift the rest.
        items.append({reader.card32(at + 4), reader.slice(keyStart, keySize), bytes.at(at + 14),
                      reader.card32(at + 16), reader.card32(at + 20)});
    }
    QHash<QString, QVariant> values;
    for (const Item& item : std::as_const(items)) {
        if (item.type != 'v') {
            continue;
        }
        if (item.valueEnd < item.valueStart ||
            !reader.has(item.valueStart, item.valueEnd - item.valueStart)) {
            return std::nullopt;
        }
        QByteArray path = item.key;
        quint32 parent = item.parent;
        int depth = 0;
        // Prepends each ancestor's segment: "b" under "a/" under "/" becomes "/a/b".
        for (; parent != NoParent && depth < MaximumDepth; ++depth) {
            if (parent >= static_cast<quint64>(items.size())) {
                return std::nullopt;
            }
            path.prepend(items.at(parent).key);
            parent = items.at(parent).parent;
        }
        // A chain of exactly 64 parents is refused as well, since depth has then reached the
        // limit.
        if (depth == MaximumDepth) {
            return std::nullopt;
        }
        const QVariant value = variantValue(
            reader.slice(item.valueStart, item.valueEnd - item.valueStart), reader.bigEndian());
        if (value.isValid()) {
            // Should two items spell the same path, the later one replaces the earlier.
            values.insert(QString::fromUtf8(path), value);
        }
    }
    return values;
}

}  // namespace dconf_database
