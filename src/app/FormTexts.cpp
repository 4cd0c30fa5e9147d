#include "app/FormTexts.h"

#include "app/AccessKeys.h"
#include "app/InterfaceLanguage.h"
#include "platform/LanguageFile.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QStringListModel>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>
#include <algorithm>
#include <functional>
#include <utility>

namespace {

using Getter = std::function<QString(int)>;
using Setter = std::function<void(int, const QString&)>;

// A paragraph of a multi-line text box is one line of the file.
QString oneLine(QString text)
{
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// One pass over a window: either listing its texts or replacing them from a file.
class Walk {
public:
    Walk(QList<FormText>* out, const LanguageFile* file, QString section, QList<QObject*>* objects)
        : m_out(out), m_file(file), m_section(std::move(section)), m_objects(objects)
    {
    }

    void run(QWidget* form)
    {
        if (m_objects)
            m_objects->append(form);
        text(QStringLiteral("Caption"), form->windowTitle(), [form](const QString& v) { form->setWindowTitle(v); });
        children(form);
        // The main window's pop-up menus without a parent window (the tab menu, the drop-down
        // menus of its buttons) are its own; in the order of their names, for a stable file.
        if (form->objectName() != QLatin1String(kMainWindowName))
            return;
        QList<QMenu*> menus;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(widget); menu && !menu->parentWidget())
                menus << menu;
        std::stable_sort(menus.begin(), menus.end(), [](QMenu* a, QMenu* b) {
            return std::make_pair(a->objectName(), a->title()) < std::make_pair(b->objectName(), b->title());
        });
        for (QMenu* menu : std::as_const(menus)) {
            visit(menu);
            children(menu);
        }
    }

private:
    void children(QObject* parent)
    {
        // A copy: translating may add or remove children (a menu's actions, a layout's items).
        const QObjectList list = parent->children();
        for (QObject* child : list) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (widget && child->objectName().startsWith(QLatin1String("Tfrm")))
                continue;  // a window of its own
            visit(child);
            children(child);
        }
    }

    void visit(QObject* object)
    {
        const QString name = object->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            return;
        const QString mode = object->property(kTranslateProperty).toString();
        if (mode == QLatin1String("none"))
            return;
        const bool withHint = mode != QLatin1String("caption");
        if (auto* action = qobject_cast<QAction*>(object)) {
            // A menu's own item follows the menu; a language command's hint is its file name.
            if (action->menu() || action->isSeparator() || name.startsWith(QLatin1String("actIL")))
                return;
            taken(object);
            // The caption as it was given: the access key a menu added is not the file's.
            caption(name, CommandCaption(*action), [action](const QString& v) { action->setText(v); });
            if (withHint)
                hint(name, action->statusTip(), [action](const QString& v) {
                    action->setToolTip(v);
                    action->setStatusTip(v);
                });
            return;
        }
        if (auto* model = qobject_cast<QStringListModel*>(object)) {
            taken(object);
            stringList(name, model);
            return;
        }
        auto* widget = qobject_cast<QWidget*>(object);
        if (!widget)
            return;
        taken(object);
        widgetTexts(name, widget);
        if (withHint)
            hint(name, widget->toolTip(), [widget](const QString& v) { widget->setToolTip(v); });
    }

    void widgetTexts(const QString& name, QWidget* widget)
    {
        if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->count() > 0 && !combo->isEditable()) {
            const int selected = combo->currentIndex();
            items(name + QStringLiteral("Item"), combo->count(), [combo](int i) { return combo->itemText(i); },
                  [combo](int i, const QString& v) { combo->setItemText(i, v); });
            combo->setCurrentIndex(selected);
            return;
        }
        if (auto* list = qobject_cast<QListWidget*>(widget); list && list->count() > 0) {
            items(name + QStringLiteral("Item"), list->count(), [list](int i) { return list->item(i)->text(); },
                  [list](int i, const QString& v) { list->item(i)->setText(v); });
            return;
        }
        if (auto* tree = qobject_cast<QTreeWidget*>(widget)) {
            if (!tree->isHeaderHidden() && tree->headerItem())
                items(name + QStringLiteral("Column"), tree->columnCount(),
                      [tree](int i) { return tree->headerItem()->text(i); },
                      [tree](int i, const QString& v) { tree->headerItem()->setText(i, v); });
            if (tree->topLevelItemCount() > 0)
                items(name + QStringLiteral("Item"), tree->topLevelItemCount(),
                      [tree](int i) { return tree->topLevelItem(i)->text(0); },
                      [tree](int i, const QString& v) { tree->topLevelItem(i)->setText(0, v); });
            return;
        }
        if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
            memo(name, plain->toPlainText(), [plain](const QString& v) { plain->setPlainText(v); });
            return;
        }
        if (auto* rich = qobject_cast<QTextEdit*>(widget)) {
            memo(name, rich->toPlainText(), [rich](const QString& v) { rich->setPlainText(v); });
            return;
        }

        // A control with a caption property of its own (a button with a text beside its command's).
        const QMetaObject* meta = widget->metaObject();
        if (const int index = meta->indexOfProperty("caption"); index >= 0) {
            const QMetaProperty property = meta->property(index);
            if (property.isWritable()) {
                caption(name, property.read(widget).toString(),
                        [widget, property](const QString& v) { property.write(widget, v); });
                return;
            }
        }
        // A page of a tab control: its caption is the tab's.
        if (auto* stack = qobject_cast<QStackedWidget*>(widget->parentWidget())) {
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) {
                const int index = tabs->indexOf(widget);
                if (index >= 0) {
                    caption(name, tabs->tabText(index), [tabs, widget](const QString& v) {
                        const int at = tabs->indexOf(widget);
                        if (at >= 0)
                            tabs->setTabText(at, v);
                    });
                    return;
                }
            }
        }
        if (auto* menu = qobject_cast<QMenu*>(widget))
            caption(name, menu->title(), [menu](const QString& v) { menu->setTitle(v); });
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            caption(name, button->text(), [button](const QString& v) { button->setText(v); });
        else if (auto* label = qobject_cast<QLabel*>(widget))
            caption(name, label->text(), [label](const QString& v) { label->setText(v); });
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            caption(name, group->title(), [group](const QString& v) { group->setTitle(v); });
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
            caption(name, edit->text(), [edit](const QString& v) { edit->setText(v); });
        else if (qobject_cast<QToolBar*>(widget) || qobject_cast<QDockWidget*>(widget))
            caption(name, widget->windowTitle(), [widget](const QString& v) { widget->setWindowTitle(v); });
    }

    void taken(QObject* object)
    {
        if (m_objects)
            m_objects->append(object);
    }

    template <typename Set>
    void text(const QString& key, const QString& current, Set&& set)
    {
        if (m_out) {
            if (!current.isEmpty())
                m_out->append(FormText{key, current});
            return;
        }
        if (!m_file)
            return;
        const QString value = m_file->value(m_section, key);
        if (!value.isEmpty())
            set(value);
    }
    template <typename Set>
    void caption(const QString& name, const QString& current, Set&& set)
    {
        text(name + QStringLiteral("_C"), current, std::forward<Set>(set));
    }
    template <typename Set>
    void hint(const QString& name, const QString& current, Set&& set)
    {
        text(name + QStringLiteral("_H"), current, std::forward<Set>(set));
    }

    // Items 0 .. count - 1; the first item without a text ends the list.
    void items(const QString& prefix, int count, const Getter& get, const Setter& set)
    {
        for (int i = 0; i < count; ++i) {
            const QString key = prefix + QString::number(i);
            if (m_out) {
                const QString current = get(i);
                if (current.isEmpty())
                    return;
                m_out->append(FormText{key, current});
                continue;
            }
            const QString value = m_file ? m_file->value(m_section, key) : QString();
            if (value.isEmpty())
                return;
            set(i, value);
        }
    }

    // The list becomes the file's entries up to the first missing one; a file with none leaves
    // it as it is.
    void stringList(const QString& name, QStringListModel* model)
    {
        if (m_out) {
            const QStringList entries = model->stringList();
            for (qsizetype i = 0; i < entries.size() && !entries[i].isEmpty(); ++i)
                m_out->append(FormText{name + QString::number(i), entries[i]});
            return;
        }
        QStringList entries;
        for (int i = 0;; ++i) {
            const QString value = m_file ? m_file->value(m_section, name + QString::number(i)) : QString();
            if (value.isEmpty())
                break;
            entries << value;
        }
        if (!entries.isEmpty())
            model->setStringList(entries);
    }

    // Paragraphs LINE1, LINE2, ... separated by one empty line; the first missing key ends the
    // text. A file without LINE1 leaves the text as it is.
    template <typename Set>
    void memo(const QString& name, const QString& current, Set&& set)
    {
        const QString prefix = name + QStringLiteral("LINE");
        if (m_out) {
            if (current.isEmpty())
                return;
            const QStringList paragraphs = current.split(QStringLiteral("\n\n"));
            for (qsizetype i = 0; i < paragraphs.size(); ++i)
                m_out->append(FormText{prefix + QString::number(i + 1), oneLine(paragraphs[i])});
            return;
        }
        if (!m_file || !m_file->contains(m_section, prefix + QString::number(1)))
            return;
        QStringList lines;
        for (int n = 1; m_file->contains(m_section, prefix + QString::number(n)); ++n) {
            if (n > 1)
                lines << QString();
            lines << m_file->value(m_section, prefix + QString::number(n));
        }
        set(lines.join(QLatin1Char('\n')));
    }

    QList<FormText>* m_out;
    const LanguageFile* m_file;
    QString m_section;
    QList<QObject*>* m_objects;
};

}  // namespace

QList<FormText> CollectFormTexts(QWidget* form)
{
    QList<FormText> texts;
    if (form)
        Walk(&texts, nullptr, QString(), nullptr).run(form);
    return texts;
}

void ApplyFormTexts(QWidget* form, const LanguageFile& file, const QString& section)
{
    if (form)
        Walk(nullptr, &file, section, nullptr).run(form);
}

QList<QObject*> FormTextObjects(QWidget* form)
{
    QList<QObject*> objects;
    if (form)
        Walk(nullptr, nullptr, QString(), &objects).run(form);
    return objects;
}
