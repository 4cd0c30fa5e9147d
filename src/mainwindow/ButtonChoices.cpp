#include "mainwindow/ButtonChoices.h"

#include "app/SettingsStore.h"
#include "finding/AddressBar.h"
#include "finding/SearchBar.h"
#include "mainwindow/ToolbarDock.h"
#include "mainwindow/Toolbars.h"

#include <QToolButton>

namespace {
constexpr const char* kButtonsVersion = "8.0";

QString Plain(QString text)
{
    text.remove(QLatin1Char('&'));
    return text.endsWith(QLatin1String("...")) ? text.chopped(3) : text;
}

// Deletes prefix + i for i = 0, 1, ... as long as such a key exists.
void DeleteRun(const char* prefix)
{
    for (int i = 0;; ++i) {
        const QString key = QLatin1String(prefix) + QString::number(i);
        if (!SettingExists(key))
            return;
        DeleteSetting(key);
    }
}
}  // namespace

QList<int> OrderAfterMoves(QList<int> order, const QList<int>& moves)
{
    for (int place = 0; place < moves.size(); ++place) {
        const qsizetype at = order.indexOf(moves.at(place));
        if (moves.at(place) == -1 || at < 0)
            continue;
        order.move(at, std::min<qsizetype>(place, order.size() - 1));
    }
    return order;
}

ButtonChoices::ButtonChoices(StandardButtons& buttons, MdiControlBar& pageButtons, AddressBar& address,
                             SearchBar& search, ToolbarDock& dock)
    : m_buttons(buttons), m_pageButtons(pageButtons), m_address(address), m_search(search), m_dock(dock)
{
}

QList<ButtonRow> ButtonChoices::standardButtons() const
{
    QList<ButtonRow> rows;
    for (int number : m_buttons.order())
        rows << ButtonRow{number, m_buttons.caption(number), m_buttons.picture(number), m_buttons.isShownByUser(number),
                          StandardButtons::group(number)};
    return rows;
}

QList<ButtonRow> ButtonChoices::otherButtons() const
{
    QList<ButtonRow> rows;
    rows << ButtonRow{1, Plain(m_address.bGo->text()), m_address.bGo->icon(),
                      m_address.goButtonShown(), 0};
    for (int i = 0; i < SearchBar::kOptionalButtons; ++i)
        rows << ButtonRow{i + 2, m_search.optionalButtonCaption(i), m_search.optionalButtonPicture(i), m_search.optionalButtonShown(i), 0};
    for (int number = 6; number <= 16; ++number) {
        CommandButton* button = m_pageButtons.button(number);
        rows << ButtonRow{number, button ? Plain(button->command()->text()) : QString(),
                          button ? button->command()->icon() : QIcon(),
                          button && button->property("orvexShown").toBool(), 0};
    }
    return rows;
}

void ButtonChoices::LoadStandardButtons()
{
    if (ReadSetting(QStringLiteral("BtnsVersion"), QString()) != QLatin1String(kButtonsVersion)) {
        // Keys of an older form go; the buttons keep the order, visibility and text they were made with.
        DeleteRun("Button");
        DeleteRun("ButtonV");
        return;
    }
    QList<int> moves;
    for (int i = 0; SettingExists(QStringLiteral("Button%1").arg(i)); ++i) {
        const int number = ReadInt(QStringLiteral("Button%1").arg(i), -1);
        moves << number;
        if (number >= 0 && number < 25)
            m_buttons.setShownByUser(number, ReadBool(QStringLiteral("ButtonV%1").arg(i)));
    }
    m_buttons.setOrder(OrderAfterMoves(m_buttons.order(), moves));
    m_buttons.applyTextAndIcons(ReadInt(QStringLiteral("BtnText"), 1), ReadInt(QStringLiteral("BtnIcon"), 1));
}

void ButtonChoices::LoadOtherButtons()
{
    if (ReadSetting(QStringLiteral("OBtnsVersion"), QString()) != QLatin1String(kButtonsVersion)) {
        DeleteRun("OButton");
        return;
    }
    const bool withText = ReadInt(QStringLiteral("OBtnText"), 0) != 1;
    const auto shown = [](int number) { return ReadBool(QStringLiteral("OButton%1").arg(number)); };
    m_address.setGoButtonShown(shown(1));
    m_address.bGo->setToolButtonStyle(withText ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    for (int i = 0; i < SearchBar::kOptionalButtons; ++i)
        m_search.setOptionalButtonShown(i, shown(i + 2));
    m_search.setOptionalButtonsText(withText);
    int visible = 0;
    for (int number = 6; number <= 16; ++number) {
        CommandButton* button = m_pageButtons.button(number);
        if (!button)
            continue;
        button->setShown(shown(number));
        visible += shown(number) ? 1 : 0;
    }
    // Without a button the page-window bar goes.
    m_dock.setBarVisible(&m_pageButtons, visible > 0);
}
