/*
 * Turns bytes that start with "TPF0" into a tree of StreamObject and StreamValue, and such a tree
 * back into bytes. ReadComponent runs a Reader, whose methods share one read position and the
 * first error; readObject, properties and value descend the tree by recursion. WriteComponent
 * descends in the same way through putObject, putProperties and putValue, which append to one
 * buffer. A round trip need not give the same bytes: several stored types end in one Kind, object
 * prefixes and item orders are dropped, and the writer picks its own form for numbers and strings.
 */
#include "platform/ComponentStream.h"

#include <QtEndian>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace {
// The byte in front of each value, which tells how the bytes after it are laid out. vaNull ends a
// list or a collection, and value() refuses it as a type. vaExtended, vaSingle, vaCurrency,
// vaLString and vaWString are read but not written.
enum ValueType : quint8 {
    vaNull = 0,
    vaList = 1,
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaExtended = 5,
    vaString = 6,
    vaIdent = 7,
    vaFalse = 8,
    vaTrue = 9,
    vaBinary = 10,
    vaSet = 11,
    vaLString = 12,
    vaNil = 13,
    vaCollection = 14,
    vaSingle = 15,
    vaCurrency = 16,
    vaDate = 17,
    vaWString = 18,
    vaInt64 = 19,
    vaUTF8String = 20,
};

// Objects, lists and collections inside each other: deeper than any window definition goes, and
// shallow enough that a hostile file cannot exhaust the stack.
constexpr int kMaxDepth = 32;

// One pass over the bytes for one component. The view does not own the bytes, so they must outlive
// the Reader; the results are copies. After a failure the position may stand inside an item, and
// only error() is still of use.
class Reader {
public:
    Reader(QByteArrayView bytes, qsizetype offset) : m_bytes(bytes), m_at(offset) {}

    qsizetype at() const { return m_at; }
    const QString& error() const { return m_error; }

    std::optional<StreamObject> component()
    {
        if (m_bytes.size() - m_at < 4 || std::memcmp(m_bytes.data() + m_at, "TPF0", 4) != 0) {
            fail(QStringLiteral("no component signature at byte %1").arg(m_at));
            return std::nullopt;
        }
        m_at += 4;
        StreamObject object;
        if (!readObject(object, 0))
            return std::nullopt;
        return object;
    }

private:
    bool fail(const QString& why)
    {
        if (m_error.isEmpty())
            m_error = why;
        return false;
    }
    bool need(qint64 count)
    {
        // Comparing with the bytes left, instead of adding count to the position, keeps a huge
        // length from overflowing. At position 10 of 12 bytes a count of 2 passes and 3 fails.
        if (count < 0 || count > m_bytes.size() - m_at)
            return fail(QStringLiteral("the data ends early at byte %1").arg(m_bytes.size()));
        return true;
    }
    bool byte(quint8& out)
    {
        if (!need(1))
            return false;
        out = quint8(m_bytes[m_at++]);
        return true;
    }
    template <typename T>
    bool little(T& out)
    {
        if (!need(sizeof(T)))
            return false;
        out = qFromLittleEndian<T>(m_bytes.data() + m_at);
        m_at += sizeof(T);
        return true;
    }
    bool raw(qint64 count, QByteArray& out)
    {
        // Checked before the copy, so a huge length in a short file fails without memory being
        // reserved for it.
        if (!need(count))
            return false;
        out = m_bytes.sliced(m_at, count).toByteArray();
        m_at += count;
        return true;
    }
    // A length byte, then 0 to 255 bytes. An empty result is valid here; properties() and the set
    // branch of value() take it as their end mark.
    bool shortString(QByteArray& out)
    {
        quint8 length = 0;
        return byte(length) && raw(length, out);
    }
    // For places where the next byte is either an end mark or the start of something that another
    // method must read whole.
    bool peek(quint8& out)
    {
        if (!need(1))
            return false;
        out = quint8(m_bytes[m_at]);
        return true;
    }

    template <typename T>
    bool integer(StreamValue& v)
    {
        T i = 0;
        v.kind = StreamValue::Kind::Int;
        if (!little(i))
            return false;
        // T is signed, so the sign survives the widening: the byte 0xFE read as qint8 gives -2,
        // not 254.
        v.integer = i;
        return true;
    }
    // A float or double stored as its bits.
    template <typename Bits, typename Real>
    bool floating(StreamValue& v)
    {
        Bits bits = 0;
        if (!little(bits))
            return false;
        Real r = 0;
        // Bits and Real must be of one size, as sizeof r bytes are taken from bits. The byte order
        // was settled on the integer: 0x3FC00000 becomes the float 1.5.
        std::memcpy(&r, &bits, sizeof r);
        v.kind = StreamValue::Kind::Float;
        v.real = r;
        return true;
    }

    bool readObject(StreamObject& object, int depth)
    {
        // The top object has depth 0, and 32 is still accepted. Values and child objects add to
        // the same count, so an object at depth 32 can have neither properties nor children.
        if (depth > kMaxDepth)
            return fail(QStringLiteral("components nested too deeply"));
        quint8 first = 0;
        if (!peek(first))
            return false;
        // A prefix byte 0xF0..0xFF carries flags; with the child-position flag an integer follows.
        if ((first & 0xF0) == 0xF0) {
            ++m_at;
            if (first & 0x02) {
                // Read only to get past it; StreamObject has no field for a position.
                StreamValue position;
                if (!value(position, depth + 1))
                    return false;
                if (position.kind != StreamValue::Kind::Int)
                    return fail(QStringLiteral("a child position that is not a number"));
            }
        }
        if (!shortString(object.className) || !shortString(object.name))
            return false;
        if (object.className.isEmpty())
            return fail(QStringLiteral("a component without a class name"));
        if (!properties(object.properties, depth))
            return false;
        for (;;) {
            quint8 next = 0;
            if (!peek(next))
                return false;
            // The property list has already taken its own zero byte, so an object without children
            // ends in two zeros. Any other byte is the start of a child and must stay unread.
            if (next == 0) {
                ++m_at;
                return true;
            }
            StreamObject child;
            if (!readObject(child, depth + 1))
                return false;
            object.children.append(std::move(child));
        }
    }

    bool properties(QList<std::pair<QByteArray, StreamValue>>& out, int depth)
    {
        for (;;) {
            QByteArray name;
            if (!shortString(name))
                return false;
            if (name.isEmpty())
                return true;
            StreamValue v;
            if (!value(v, depth + 1))
                return false;
            out.append({std::move(name), std::move(v)});
        }
    }

    // Reads the type byte and then what belongs to it, calling itself for nested values. It
    // expects a fresh StreamValue, because sets, lists and collections append to what is there.
    // After a failure v may be half filled.
    bool value(StreamValue& v, int depth)
    {
        if (depth > kMaxDepth)
            return fail(QStringLiteral("values nested too deeply"));
        quint8 type = 0;
        if (!byte(type))
            return false;
        using K = StreamValue::Kind;
        switch (type) {
        case vaNil:
            v.kind = K::Nil;
            return true;
        case vaFalse:
        case vaTrue:
            v.kind = K::Bool;
            v.boolean = type == vaTrue;
            return true;
        case vaInt8:
            return integer<qint8>(v);
        case vaInt16:
            return integer<qint16>(v);
        case vaInt32:
            return integer<qint32>(v);
        case vaInt64:
            return integer<qint64>(v);
        case vaExtended: {
            // 80-bit extended: a 64-bit mantissa with its leading bit, then sign and exponent.
            quint64 mantissa = 0;
            quint16 signExponent = 0;
            if (!little(mantissa) || !little(signExponent))
                return false;
            v.kind = K::Float;
            const int exponent = signExponent & 0x7FFF;
            // The mantissa is taken as a whole number, hence the further 63 in the exponent. For
            // 1.0 it is 2^63 with the exponent 16383, which gives 2^63 * 2^-63 = 1. Bits beyond
            // the precision of a double are rounded away, and a value beyond its range becomes
            // infinite.
            double d = (mantissa == 0 && exponent == 0) ? 0.0 : std::ldexp(double(mantissa), exponent - 16383 - 63);
            v.real = (signExponent & 0x8000) ? -d : d;
            return true;
        }
        case vaSingle:
            return floating<quint32, float>(v);
        case vaCurrency: {
            qint64 i = 0;
            if (!little(i))
                return false;
            v.kind = K::Float;
            // Stored as a whole number of ten-thousandths: 15000 gives 1.5.
            v.real = double(i) / 10000.0;
            return true;
        }
        case vaDate:
            return floating<quint64, double>(v);
        case vaString:
        case vaIdent: {
            QByteArray s;
            if (!shortString(s))
                return false;
            v.kind = type == vaIdent ? K::Ident : K::String;
            v.text = QString::fromLatin1(s);
            return true;
        }
        case vaLString:
        case vaUTF8String: {
            quint32 length = 0;
            QByteArray s;
            if (!little(length) || !raw(length, s))
                return false;
            v.kind = K::String;
            v.text = type == vaUTF8String ? QString::fromUtf8(s) : QString::fromLatin1(s);
            return true;
        }
        case vaWString: {
            quint32 units = 0;
            QByteArray s;
            // Widened before doubling: in 32 bits, 0x80000000 units times 2 would wrap to 0 and
            // pass the length check. The text is resized only once the bytes are known to be
            // there.
            if (!little(units) || !raw(qint64(units) * 2, s))
                return false;
            v.kind = K::String;
            v.text.resize(qsizetype(units));
            for (quint32 i = 0; i < units; ++i)
                v.text[i] = QChar(qFromLittleEndian<quint16>(s.constData() + 2 * i));
            return true;
        }
        case vaBinary: {
            quint32 length = 0;
            v.kind = K::Binary;
            return little(length) && raw(length, v.bytes);
        }
        case vaSet: {
            v.kind = K::Set;
            for (;;) {
                QByteArray name;
                if (!shortString(name))
                    return false;
                if (name.isEmpty())
                    return true;
                v.names.append(QString::fromLatin1(name));
            }
        }
        case vaList: {
            v.kind = K::List;
            for (;;) {
                quint8 next = 0;
                if (!peek(next))
                    return false;
                // Any other byte is the type of an item, which value() has to read itself. A nil
                // item has its own type, vaNil, and does not end the list.
                if (next == vaNull) {
                    ++m_at;
                    return true;
                }
                StreamValue item;
                if (!value(item, depth + 1))
                    return false;
                v.items.append(std::move(item));
            }
        }
        case vaCollection: {
            v.kind = K::Collection;
            for (;;) {
                quint8 next = 0;
                if (!byte(next))
                    return false;
                if (next == vaNull)
                    return true;
                // An item may carry its order as a number before its list of properties.
                if (next == vaInt8 || next == vaInt16 || next == vaInt32) {
                    // Back to the type byte, so that value() reads it together with the number.
                    // The number is then dropped, and next takes the byte that must open the
                    // property list.
                    --m_at;
                    StreamValue order;
                    if (!value(order, depth + 1) || !byte(next))
                        return false;
                }
                if (next != vaList)
                    return fail(QStringLiteral("a collection item that is not a list"));
                QList<std::pair<QByteArray, StreamValue>> item;
                // Values in an item stand two levels below the collection: one is added here, one
                // in properties().
                if (!properties(item, depth + 1))
                    return false;
                v.collection.append(std::move(item));
            }
        }
        default:
            return fail(QStringLiteral("an unknown value type %1 at byte %2").arg(type).arg(m_at - 1));
        }
    }

    QByteArrayView m_bytes;
    // Stays between 0 and the size of m_bytes: it advances over bytes that need() has granted and
    // steps back only over one just read.
    qsizetype m_at;
    QString m_error;
};

// The cut keeps the length byte true. Uncut, 300 bytes would get the length 44, and a reader would
// take the rest for other data.
void putShort(QByteArray& out, const QByteArray& s)
{
    const QByteArray cut = s.left(255);
    out.append(char(cut.size()));
    out.append(cut);
}

template <typename T>
void putLittle(QByteArray& out, T v)
{
    char buffer[sizeof(T)];
    qToLittleEndian<T>(v, buffer);
    out.append(buffer, sizeof(T));
}

// Needed ahead of putValue, as the two call each other: a collection holds properties, and a
// property holds a value.
void putProperties(QByteArray& out, const QList<std::pair<QByteArray, StreamValue>>& properties);

void putValue(QByteArray& out, const StreamValue& v)
{
    using K = StreamValue::Kind;
    switch (v.kind) {
    case K::Nil:
        // A zero byte here would end the list that the value stands in.
        out.append(char(vaNil));
        break;
    case K::Bool:
        out.append(char(v.boolean ? vaTrue : vaFalse));
        break;
    case K::Int:
        // The narrowest type that holds the number: 127 fits vaInt8, while 200 becomes vaInt16
        // with the bytes C8 00.
        if (v.integer >= -128 && v.integer <= 127) {
            out.append(char(vaInt8));
            putLittle<qint8>(out, qint8(v.integer));
        } else if (v.integer >= -32768 && v.integer <= 32767) {
            out.append(char(vaInt16));
            putLittle<qint16>(out, qint16(v.integer));
        } else if (v.integer >= INT32_MIN && v.integer <= INT32_MAX) {
            out.append(char(vaInt32));
            putLittle<qint32>(out, qint32(v.integer));
        } else {
            out.append(char(vaInt64));
            putLittle<qint64>(out, v.integer);
        }
        break;
    case K::Float: {
        out.append(char(vaDate));  // a double, the one floating form written here
        // A single, extended or currency value that was read comes out as a double too, so its
        // stored type changes.
        quint64 bits = 0;
        std::memcpy(&bits, &v.real, sizeof bits);
        putLittle<quint64>(out, bits);
        break;
    }
    case K::Ident:
        out.append(char(vaIdent));
        putShort(out, v.text.toLatin1());
        break;
    case K::String: {
        const QByteArray latin = v.text.toLatin1();
        // The short form is used only if Latin-1 gives back the same text. "é" takes it, "€" goes
        // out as UTF-8, and so does a Latin-1 text of 256 characters, which is too long for a
        // length byte.
        if (latin.size() <= 255 && QString::fromLatin1(latin) == v.text) {
            out.append(char(vaString));
            putShort(out, latin);
        } else {
            const QByteArray utf8 = v.text.toUtf8();
            out.append(char(vaUTF8String));
            putLittle<quint32>(out, quint32(utf8.size()));
            out.append(utf8);
        }
        break;
    }
    case K::Binary:
        out.append(char(vaBinary));
        putLittle<quint32>(out, quint32(v.bytes.size()));
        out.append(v.bytes);
        break;
    case K::Set:
        out.append(char(vaSet));
        for (const QString& name : v.names)
            putShort(out, name.toLatin1());
        out.append(char(0));
        break;
    case K::List:
        out.append(char(vaList));
        for (const StreamValue& item : v.items)
            putValue(out, item);
        out.append(char(vaNull));
        break;
    case K::Collection:
        out.append(char(vaCollection));
        for (const auto& item : v.collection) {
            // No order number is written; the reader accepts an item that starts with its list at
            // once.
            out.append(char(vaList));
            putProperties(out, item);
        }
        out.append(char(vaNull));
        break;
    }
}

void putProperties(QByteArray& out, const QList<std::pair<QByteArray, StreamValue>>& properties)
{
    for (const auto& [name, v] : properties) {
        if (name.isEmpty())
            continue;  // an empty name would end the list
        putShort(out, name);
        putValue(out, v);
    }
    out.append(char(0));
}

void putObject(QByteArray& out, const StreamObject& object)
{
    // An empty class name would be a zero byte, which the reader refuses for the top object and
    // takes as the end of the children for a nested one.
    putShort(out, object.className.isEmpty() ? QByteArray("TComponent") : object.className);
    putShort(out, object.name);
    putProperties(out, object.properties);
    for (const StreamObject& child : object.children)
        putObject(out, child);
    out.append(char(0));
}

// A value of the kind with the one member that kind keeps set.
template <typename T>
StreamValue Made(StreamValue::Kind kind, T StreamValue::*member, const std::type_identity_t<T>& v)
{
    // type_identity_t keeps v out of the deduction, so T comes from the member alone and v is
    // converted to it.
    StreamValue s;
    s.kind = kind;
    s.*member = v;
    return s;
}
}  // namespace

StreamValue StreamValue::fromInt(qint64 v)
{
    return Made(Kind::Int, &StreamValue::integer, v);
}

StreamValue StreamValue::fromString(const QString& v)
{
    return Made(Kind::String, &StreamValue::text, v);
}

StreamValue StreamValue::fromIdent(const QString& v)
{
    return Made(Kind::Ident, &StreamValue::text, v);
}

StreamValue StreamValue::fromBool(bool v)
{
    return Made(Kind::Bool, &StreamValue::boolean, v);
}

StreamValue StreamValue::fromBinary(const QByteArray& v)
{
    return Made(Kind::Binary, &StreamValue::bytes, v);
}

StreamValue StreamValue::fromList(const QList<StreamValue>& v)
{
    return Made(Kind::List, &StreamValue::items, v);
}

const StreamValue* StreamObject::property(QByteArrayView propertyName) const
{
    // Bound by reference, so the result points into properties and is valid only until that list
    // changes or the object is gone.
    for (const auto& [name, v] : properties)
        if (name.compare(propertyName, Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}

std::optional<StreamObject> ReadComponent(QByteArrayView bytes, qsizetype& offset, QString* error)
{
    // The Reader relies on a position within the data, so a bad offset has to stop here. One equal
    // to the size passes and then fails at the signature.
    if (offset < 0 || offset > bytes.size()) {
        if (error)
            *error = QStringLiteral("the data ends early at byte %1").arg(bytes.size());
        return std::nullopt;
    }
    Reader reader(bytes, offset);
    std::optional<StreamObject> object = reader.component();
    if (!object) {
        if (error)
            *error = reader.error();
        return std::nullopt;
    }
    // Moved only on success, to just behind the last zero byte, so components that follow one
    // another can be read in turn.
    offset = reader.at();
    return object;
}

QByteArray WriteComponent(const StreamObject& object)
{
    QByteArray out("TPF0");
    putObject(out, object);
    return out;
}
