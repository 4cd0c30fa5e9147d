// The binary component-streaming format in which window definitions store components: the four
// bytes "TPF0", then an object (class name, object name, its properties, its child objects), each
// property a name and a typed value. Skin files hold their pictures as such components. The
// reader takes outside data: every length is checked against the bytes left, nesting is bounded,
// and it reads each byte once.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>

struct StreamValue {
    enum class Kind {
        Nil,         // nil
        Int,         // 8, 16, 32 or 64 bits; written in the smallest that holds it
        Float,       // extended, single, currency and date values, converted
        String,      // short, long, wide and UTF-8 strings
        Ident,       // an identifier (a colour name, an enumeration value)
        Bool,
        Binary,
        Set,         // a set of identifiers
        List,        // a list of values
        Collection,  // a list of items, each a list of properties
    };
    Kind kind = Kind::Nil;
    qint64 integer = 0;
    double real = 0;
    bool boolean = false;
    QString text;          // String, Ident
    QByteArray bytes;      // Binary
    QList<QString> names;  // Set
    QList<StreamValue> items;  // List
    // Collection: the properties of each item, as (name, value) pairs.
    QList<QList<std::pair<QByteArray, StreamValue>>> collection;

    static StreamValue fromInt(qint64 v);
    static StreamValue fromString(const QString& v);
    static StreamValue fromIdent(const QString& v);
    static StreamValue fromBool(bool v);
    static StreamValue fromBinary(const QByteArray& v);
    static StreamValue fromList(const QList<StreamValue>& v);
};

struct StreamObject {
    QByteArray className;
    QByteArray name;
    QList<std::pair<QByteArray, StreamValue>> properties;
    QList<StreamObject> children;

    // The first property of that name (names compare without regard to case, as the format's
    // readers do), or nullptr.
    const StreamValue* property(QByteArrayView propertyName) const;
};

// Reads the component that starts at `offset` ("TPF0" first) and moves `offset` past it. Nothing
// on failure, with the reason in `error` (in English, for the message).
std::optional<StreamObject> ReadComponent(QByteArrayView bytes, qsizetype& offset, QString* error);

// The component in the same format, "TPF0" first. Names longer than 255 bytes are cut.
QByteArray WriteComponent(const StreamObject& object);
