#include "app/AccessKeys.h"

#include "app/InterfaceLanguage.h"

#include <QAction>
#include <QActionEvent>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <bitset>

namespace {

// The properties an item keeps: the caption it was given and, while it shows one, the caption
// with the key added to it.
constexpr const char* kOwnCaption = "orvexOwnCaption";
constexpr const char* kKeyedCaption = "orvexKeyedCaption";
// Set on the menus that give keys.
constexpr const char* kKeysMenu = "orvexAccessKeysMenu";

using Letters = std::bitset<26>;

int letterIndex(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'a' && u <= u'z')
        return u - u'a';
    if (u >= u'A' && u <= u'Z')
        return u - u'A';
    return -1;
}

// The access keys a to z of a lower-cased caption.
void addKeys(const QString& lower, Letters& taken)
{
    for (qsizetype i = 0; i + 1 < lower.size(); ++i) {
        if (lower.at(i) != QLatin1Char('&'))
            continue;
        ++i;  // the key, or the second ampersand of a literal one
        if (lower.at(i) == QLatin1Char('&'))
            continue;
        if (const int letter = letterIndex(lower.at(i)); letter >= 0)
            taken.set(letter);
    }
}

QList<QPointer<QWidget>>& menus()
{
    static QList<QPointer<QWidget>> value;
    return value;
}

// The captions of the other items of every key-giving menu that shows the item.
QStringList neighbourCaptions(const QAction* item)
{
    QStringList captions;
    for (QObject* shown : item->associatedObjects()) {
        auto* menu = qobject_cast<QWidget*>(shown);
        if (!menu || !menu->property(kKeysMenu).toBool())
            continue;
        for (const QAction* other : menu->actions())
            if (other != item)
                captions << other->text();
    }
    return captions;
}

// Whether the key the caption shows is a key of none of the captions.
bool keyStillFree(const QString& keyed, const QStringList& captions)
{
    Letters own;
    addKeys(keyed.toLower(), own);
    Letters taken;
    for (const QString& caption : captions)
        addKeys(caption.toLower(), taken);
    return (own & taken).none();
}

void setShown(QAction* item, const QString& keyed)
{
    item->setProperty(kKeyedCaption, keyed.isEmpty() ? QVariant() : QVariant(keyed));
    item->setText(keyed.isEmpty() ? item->property(kOwnCaption).toString() : keyed);
}

// The item as the menus show it now: given its key, or back to its own caption. onChange: told
// that something of the item changed, which need not be its caption.
void update(QAction* item, bool onChange)
{
    if (!item->property(kAutoAccessKeyProperty).toBool())
        return;
    const QString text = item->text();
    const QString keyed = item->property(kKeyedCaption).toString();
    const bool on = AutomaticAccessKeys();
    if (!keyed.isEmpty() && text == keyed) {
        if (!on) {
            setShown(item, QString());
        } else if (!onChange) {
            // Shown by one more menu, or a neighbour came with a key of its own: the key moves
            // when another item of one of its menus has it.
            const QStringList captions = neighbourCaptions(item);
            if (!keyStillFree(keyed, captions)) {
                const QString own = item->property(kOwnCaption).toString();
                const QString result = WithAccessKey(own, captions);
                setShown(item, result == own ? QString() : result);
            }
        }
        return;
    }
    // A caption given from outside (made, translated, following its command).
    const QString ownBefore = item->property(kOwnCaption).toString();
    if (onChange && keyed.isEmpty() && text == ownBefore && item->property(kOwnCaption).isValid())
        return;  // its check mark or its state changed
    item->setProperty(kOwnCaption, text);
    item->setProperty(kKeyedCaption, QVariant());
    if (!on || HasAccessKey(text))
        return;
    QStringList captions = neighbourCaptions(item);
    // The same caption given again keeps its key while nothing else took it: translating into
    // English once more moves no key.
    if (!keyed.isEmpty() && text == ownBefore && keyStillFree(keyed, captions)) {
        setShown(item, keyed);
        return;
    }
    // The item's previous caption counts as one of its menu's.
    captions << (keyed.isEmpty() ? ownBefore : keyed);
    const QString result = WithAccessKey(text, captions);
    if (result != text)
        setShown(item, result);
}

class Watcher : public QObject {
public:
    static Watcher& instance()
    {
        static auto* value = new Watcher;
        return *value;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ActionAdded && event->type() != QEvent::ActionChanged)
            return QObject::eventFilter(watched, event);
        QAction* item = static_cast<QActionEvent*>(event)->action();
        if (!item)
            return false;
        const bool added = event->type() == QEvent::ActionAdded;
        update(item, !added);
        // An item added with a key (one of its own, or one another menu gave it) takes it from
        // the items here that were given the same one.
        if (added && HasAccessKey(item->text())) {
            Letters keys;
            addKeys(item->text().toLower(), keys);
            for (QAction* other : static_cast<QWidget*>(watched)->actions()) {
                if (other == item || other->text() != other->property(kKeyedCaption).toString())
                    continue;
                Letters given;
                addKeys(other->text().toLower(), given);
                if ((given & keys).any())
                    update(other, false);
            }
        }
        return false;
    }
};

}  // namespace

bool HasAccessKey(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (caption.at(i + 1) != QLatin1Char('&'))
            return true;
        ++i;  // a literal ampersand
    }
    return false;
}

QString WithAccessKey(const QString& caption, const QStringList& captions)
{
    if (HasAccessKey(caption))
        return caption;
    Letters taken;
    for (const QString& other : captions)
        addKeys(other.toLower(), taken);
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption.at(i);
        if (c == QLatin1Char('\t'))
            break;  // the shortcut column of a menu item
        if (c == QLatin1Char('&')) {
            ++i;  // a literal ampersand
            continue;
        }
        const int letter = letterIndex(c);
        if (letter >= 0 && !taken.test(letter)) {
            QString result = caption;
            result.insert(i, QLatin1Char('&'));
            return result;
        }
    }
    return caption;
}

void GiveAccessKeys(QWidget* menu)
{
    if (!menu || menu->property(kKeysMenu).toBool())
        return;
    menu->setProperty(kKeysMenu, true);
    menu->installEventFilter(&Watcher::instance());
    menus().append(menu);
    for (QAction* item : menu->actions())
        update(item, false);
}

void UpdateAccessKeys()
{
    QList<QPointer<QWidget>>& list = menus();
    list.removeAll(QPointer<QWidget>());
    // A copy: a menu may go while its items change.
    const QList<QPointer<QWidget>> now = list;
    for (const QPointer<QWidget>& menu : now)
        if (menu)
            for (QAction* item : menu->actions())
                update(item, false);
}

QString CommandCaption(const QAction& action)
{
    const QString keyed = action.property(kKeyedCaption).toString();
    if (!keyed.isEmpty() && action.text() == keyed)
        return action.property(kOwnCaption).toString();
    return action.text();
}
