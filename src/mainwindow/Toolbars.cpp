#include "mainwindow/Toolbars.h"

#include "app/AccessKeys.h"
#include "app/CommandTable.h"
#include "app/FillMenu.h"
#include "app/FormTexts.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <cstring>

CommandButton::CommandButton(QAction* command, const QString& caption, QWidget* parent)
    : QToolButton(parent), m_command(command), m_caption(caption)
{
    setAutoRaise(true);
    connect(this, &QToolButton::clicked, m_command, [this] {
        if (m_command->isEnabled())
            m_command->trigger();
    });
    connect(m_command, &QAction::changed, this, &CommandButton::sync);
    // A button without a caption of its own shows its command's texts alone.
    setProperty(kTranslateProperty, m_caption.isEmpty() ? QStringLiteral("none") : QStringLiteral("caption"));
    sync();
}

void CommandButton::setCaption(const QString& caption)
{
    if (m_caption.isEmpty() || caption.isEmpty())
        return;
    m_caption = caption;
    sync();
}

void CommandButton::sync()
{
    // Without the access key a menu gave the command: a button's text takes no keys.
    setText(m_caption.isEmpty() ? CommandCaption(*m_command) : m_caption);
    setToolTip(m_command->toolTip());
    setIcon(m_command->icon());
    if (m_imageButton) {
        if (icon().isNull()) {
            setToolButtonStyle(Qt::ToolButtonTextOnly);
            setMinimumWidth(0);
            setMaximumWidth(QWIDGETSIZE_MAX);
        } else {
            setToolButtonStyle(Qt::ToolButtonIconOnly);
            setIconSize(QSize(16, 16));
            setFixedWidth(21);
        }
        setFixedHeight(22);
    }
    setCheckable(m_command->isCheckable());
    if (m_command->isCheckable())
        setChecked(m_command->isChecked());
    // On a toolbar the bar's own item decides whether its widget is enabled and shown.
    const bool shown = m_command->isVisible() && property("orvexShown").toBool();
    if (m_item) {
        m_item->setEnabled(m_command->isEnabled());
        m_item->setVisible(shown);
    } else {
        setEnabled(m_command->isEnabled());
        setVisible(shown);
    }
}

void CommandButton::setShown(bool shown)
{
    setProperty("orvexShown", shown);
    sync();
}

void CommandButton::setItem(QAction* item)
{
    m_item = item;
    sync();
}

void CommandButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    QToolButton::mouseDoubleClickEvent(event);
    // The page-window buttons run their command once more on a double click.
    if (m_runOnDoubleClick && event->button() == Qt::LeftButton && m_command->isEnabled())
        m_command->trigger();
}

namespace {
struct StandardButton {
    const char* item;
    const char* command;
    const char* caption;
    const char* menu;      // drop-down menu, or nullptr
    bool split;            // split button (the button runs the command) or a menu button
    bool shown;
    int group;
};

// The standard buttons in the order they stand on the bar; nullptr items are separators.
const StandardButton kStandard[25] = {
    {"bBack", "actBack", "", "mBack", true, true, 1511},
    {"bForward", "actForward", "", "mForward", true, true, 1511},
    {"bUpDir", "actUpDir", "", "mUpDir", true, true, 0},
    {"bStop", "actStop", "", "mStop", true, true, 0},
    {"bRefresh", "actRefresh", "", "mRefresh", true, true, 0},
    {"bHome", "actHome", "", "mHome", true, true, 0},
    {nullptr, nullptr, nullptr, nullptr, false, true, 0},
    {"bSearch", "actSearchBand", "", nullptr, false, true, 0},
    {"bFavorites", "actFavoritesBand", "", nullptr, false, true, 0},
    {"bHistory", "actHistoryBand", "", nullptr, false, true, 0},
    {nullptr, nullptr, nullptr, nullptr, false, true, 0},
    {"bFullScreen", "actFullScreen", "", "mFullScreen", true, true, 0},
    {"bTextSize", "actTextSize", "Size", "mTextSize", false, true, 0},
    {"bEncoding", "actEncoding", "Encoding", "mEncoding", false, true, 0},
    {"bEditors", "actEditors", "Edit", "mEditors", false, true, 0},
    {"bPrint", "actPrint", "", nullptr, false, true, 0},
    {"bMail", "actMail", "", "mMail", true, true, 0},
    {"bProxy", "actDummyProxy", "", "mProxy", false, false, 1510},
    {"bClearRecords", "actClearRecords", "Clear", "mClearRecords", false, false, 1510},
    {nullptr, nullptr, nullptr, nullptr, false, true, 0},
    {"bPictures", "actAllowPictures", "Pictures", nullptr, false, true, 0},
    {"bFlash", "actAllowFlash", "Flash", nullptr, false, true, 0},
    {"bBlock", "actBlock", "Block", nullptr, false, true, 1511},
    {nullptr, nullptr, nullptr, nullptr, false, true, 0},
    {"bNew", "actNew", "", "mNew", true, true, 1511},
};
}  // namespace

StandardButtons::StandardButtons(CommandTable& commands, const QHash<QString, QMenu*>& menus, QWidget* parent)
    : QToolBar(parent)
{
    setObjectName("tbtButtons");
    setWindowTitle(tr("Standard Buttons"));
    for (int number = 0; number < 25; ++number) {
        const StandardButton& b = kStandard[number];
        if (!b.item) {
            QAction* separator = addSeparator();
            separator->setObjectName(QStringLiteral("bSeparator%1").arg(number));
            m_items.insert(number, separator);
            m_order << number;
            continue;
        }
        QAction* command = commands.action(QString::fromLatin1(b.command));
        if (!command)
            continue;
        auto* button = new CommandButton(command, tr(b.caption), this);
        button->setObjectName(QString::fromLatin1(b.item));
        button->setProperty("orvexShown", b.shown);
        button->setProperty("orvexGroup", b.group);
        if (b.menu) {
            if (QMenu* menu = menus.value(QString::fromLatin1(b.menu))) {
                button->setMenu(menu);
                button->setPopupMode(b.split ? QToolButton::MenuButtonPopup : QToolButton::InstantPopup);
                // The Mail button's menu follows the mail setting.
                if (std::strcmp(b.item, "bMail") == 0) {
                    m_mailButton = button;
                    m_mailMenu = menu;
                }
            }
        }
        QAction* item = addWidget(button);
        button->setItem(item);
        m_items.insert(number, item);
        m_buttons.insert(number, button);
        m_order << number;
    }
    // The design: the selected buttons show their text beside small images.
    applyTextAndIcons(1, 1);
}

void StandardButtons::setMailProgram(bool program)
{
    CommandButton* mail = m_mailButton;
    if (!mail)
        return;
    if (program && m_mailMenu) {
        mail->setMenu(m_mailMenu);
        mail->setPopupMode(QToolButton::MenuButtonPopup);
    } else {
        mail->setMenu(nullptr);
        mail->setPopupMode(QToolButton::DelayedPopup);
    }
}

void StandardButtons::setOrder(const QList<int>& numbers)
{
    QList<int> order;
    for (int number : numbers)
        if (m_items.contains(number) && !order.contains(number))
            order << number;
    for (int number : std::as_const(m_order))
        if (!order.contains(number))
            order << number;
    if (order == m_order)
        return;
    m_order = order;
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    for (int number : std::as_const(m_order))
        removeAction(m_items.value(number));
    for (int number : std::as_const(m_order))
        addAction(m_items.value(number));
    setUpdatesEnabled(updates);
}

bool StandardButtons::isShownByUser(int number) const
{
    if (CommandButton* button = m_buttons.value(number))
        return button->property("orvexShown").toBool();
    QAction* item = m_items.value(number);
    return item && item->isVisible();
}

void StandardButtons::setShownByUser(int number, bool shown)
{
    if (CommandButton* button = m_buttons.value(number))
        button->setShown(shown);
    else if (QAction* item = m_items.value(number))
        item->setVisible(shown);
}

int StandardButtons::group(int number)
{
    return number >= 0 && number < 25 ? kStandard[number].group : 0;
}

QString StandardButtons::caption(int number) const
{
    CommandButton* button = m_buttons.value(number);
    if (!button)
        return QStringLiteral("--------");
    QString text = button->text();
    text.replace(QLatin1String("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&')).replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text.endsWith(QLatin1String("...")) ? text.chopped(3) : text;
}

QIcon StandardButtons::picture(int number) const
{
    CommandButton* button = m_buttons.value(number);
    return button ? button->icon() : QIcon();
}

void StandardButtons::applyTextAndIcons(int textMode, int iconMode)
{
    const int size = iconMode == 1 ? 16 : 24;
    setIconSize(QSize(size, size));
    for (CommandButton* button : std::as_const(m_buttons)) {
        const bool selected = button->property("orvexGroup").toInt() == 1511;
        Qt::ToolButtonStyle style = Qt::ToolButtonIconOnly;
        if (textMode == 0)
            style = Qt::ToolButtonTextUnderIcon;
        else if (textMode == 1 && selected)
            style = Qt::ToolButtonTextBesideIcon;
        button->setToolButtonStyle(style);
        button->setIconSize(QSize(size, size));
    }
}

MdiControlBar::MdiControlBar(CommandTable& commands, QWidget* parent) : QToolBar(parent)
{
    setObjectName("tbtMDIControl");
    setWindowTitle(tr("Window Buttons"));
    const std::pair<const char*, const char*> buttons[] = {
        {"btnPrevious", "actPreviousPage"}, {"btnNext", "actNextPage"},       {"btnCascade", "actCascade"},
        {"btnTH", "actTileHorizontally"},   {"btnTV", "actTileVertically"},    {"btnMaxAll", "actMaximizeAll"},
        {"btnCloseAll", "actCloseAll"},     {"btnOne", "actCloseExcept"},      {"btnMinimize", "actSysMinimize"},
        {"btnRestore", "actSysRestore"},    {"btnClose", "actSysClose"},
    };
    int number = 6;
    for (const auto& [name, commandName] : buttons) {
        QAction* command = commands.action(QString::fromLatin1(commandName));
        if (!command) {
            ++number;
            continue;
        }
        auto* button = new CommandButton(command, QString(), this);
        button->setObjectName(QString::fromLatin1(name));
        button->setProperty("orvexShown", true);
        button->m_imageButton = true;
        button->m_runOnDoubleClick = true;
        button->sync();
        QAction* item = addWidget(button);
        button->setItem(item);
        m_items.insert(number, item);
        m_buttons.insert(number, button);
        ++number;
    }
}

QMenu* CreateBarMenu(CommandTable& commands, QMenu* skins, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName("tbxBarMenu");
    if (skins)
        menu->addMenu(skins);
    menu->addSeparator();
    FillMenu(*menu, commands, {"actStandardButtons", "actAddressBar", "actLinksBar", "actSearchBar", "actRoboFormBar",
                               "actGoogle", "actYahoo", "actUCmore", "actTabsBar", "actStatusBar", nullptr,
                               "actLockToolbars", "actCustomizeBtn"});
    return menu;
}
