#include "app/CommandTable.h"

#include "app/AccessKeys.h"
#include "app/Icons.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QKeySequence>
#include <QSet>
#include <QTimer>
#include <QWidget>

CommandTable::CommandTable(QWidget* owner) : QObject(owner), m_owner(owner)
{
    qApp->installEventFilter(this);
}

void CommandTable::add(std::span<const CommandRow> rows)
{
    for (const CommandRow& row : rows) {
        // A command has one row: a second would be ignored, so it is a mistake in the tables.
        Q_ASSERT_X(!m_byName.contains(QString::fromLatin1(row.name)), "CommandTable::add", row.name);
        if (m_byName.contains(QString::fromLatin1(row.name)))
            continue;
        auto* action = new QAction(QString::fromUtf8(row.caption), m_owner);
        action->setObjectName(QString::fromLatin1(row.name));
        action->setToolTip(QString::fromUtf8(row.hint));
        action->setStatusTip(QString::fromUtf8(row.hint));
        if (row.shortcut && *row.shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
        if (row.image && *row.image)
            action->setIcon(CommandIcon(QString::fromLatin1(row.image)));
        action->setData(row.tag);
        action->setProperty("group", row.group);
        action->setCheckable(row.autoCheck);
        action->setEnabled(false);
        // Its menu items show its caption, and may give it an access key.
        action->setProperty(kAutoAccessKeyProperty, true);
        m_owner->addAction(action);
        m_byName.insert(action->objectName(), action);
        m_ordered << action;
    }
    requestUpdate();
}

QAction* CommandTable::action(const QString& name) const
{
    QAction* a = m_byName.value(name, nullptr);
    // A name no table holds is a typing mistake that would leave a menu item or handler out.
    Q_ASSERT_X(a, "CommandTable::action", qPrintable(QStringLiteral("unknown command %1").arg(name)));
    return a;
}

void CommandTable::onExecute(const char* name, std::function<void()> handler)
{
    QAction* a = action(QString::fromLatin1(name));
    if (!a)
        return;
    m_executable.insert(a);
    a->setEnabled(true);
    connect(a, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
}

void CommandTable::onUpdate(const char* name, std::function<void(QAction&)> handler)
{
    if (QAction* a = action(QString::fromLatin1(name)))
        m_updates.insert(a, std::move(handler));
    requestUpdate();
}

void CommandTable::requestUpdate()
{
    if (m_updatePending)
        return;
    m_updatePending = true;
    QTimer::singleShot(0, this, [this] { runUpdates(); });
}

void CommandTable::runUpdates()
{
    m_updatePending = false;
    for (QAction* a : std::as_const(m_ordered)) {
        if (!m_executable.contains(a)) {
            a->setEnabled(false);
            continue;
        }
        auto it = m_updates.constFind(a);
        if (it != m_updates.constEnd())
            (*it)(*a);
    }
}

bool CommandTable::eventFilter(QObject*, QEvent* event)
{
    // What the user does and what windows do are the moments states may have changed.
    switch (event->type()) {
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
    case QEvent::FocusIn:
    case QEvent::WindowActivate:
    case QEvent::WindowStateChange:
    case QEvent::Show:
    case QEvent::Hide:
        if (!m_updatePending)
            requestUpdate();
        break;
    default:
        break;
    }
    return false;
}
