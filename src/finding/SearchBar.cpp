#include "finding/SearchBar.h"

#include "app/CommandTable.h"
#include "app/FillMenu.h"
#include "finding/KeywordEdit.h"
#include "finding/SearchKeywords.h"
#include "finding/SearchWebButton.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace {
// The box is never narrower than this.
constexpr int kMinimumBoxWidth = 100;
}  // namespace

SearchBar::SearchBar(SearchKeywords& keywords, QWidget* parent) : QToolBar(parent)
{
    setObjectName("tbtSearchBar");
    setWindowTitle(tr("Search Bar"));

    auto* label = new QLabel(tr("&Search:"), this);
    label->setObjectName("lblSearch");
    m_box = new QComboBox(this);
    m_box->setObjectName("cbSearchBar");
    KeywordEdit* edit = KeywordEdit::into(m_box);
    keywords.attach(m_box);
    m_box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_box->setMinimumWidth(kMinimumBoxWidth);
    label->setBuddy(m_box);
    // Floating, the box has a width of its own; docked it takes the bar's room.
    connect(this, &QToolBar::topLevelChanged, this, [this](bool floating) {
        if (floating) {
            m_box->setFixedWidth(200);
        } else {
            m_box->setMinimumWidth(kMinimumBoxWidth);
            m_box->setMaximumWidth(QWIDGETSIZE_MAX);
        }
    });
    addWidget(label);
    addWidget(m_box);

    m_menu = new QMenu(this);
    m_menu->setObjectName("mSearch");
    m_searchWeb = new SearchWebButton(this);
    addButton("bSearchWeb", m_searchWeb);
    m_searchSite = addButton("bSearchSite");

    connect(edit, &KeywordEdit::enterPressed, this, &SearchBar::enterPressed);
    connect(m_box, &QComboBox::editTextChanged, this, &SearchBar::textChanged);
}

QToolButton* SearchBar::addButton(const char* name, QToolButton* button)
{
    if (!button)
        button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_optional << addWidget(button);
    return button;
}

void SearchBar::attach(CommandTable& commands)
{
    FillMenu(*m_menu, commands,
             {"actSearchImages", "actSearchGroups", "actSearchDirs", "actSearchNews", "actSearchLyrics",
              "actSearchSofts"});
    // The kinds stay in reach on the arrow while an empty box disables Search Web.
    m_searchWeb->setCommand(commands.action(QStringLiteral("actSearchWeb")), m_menu);
    m_searchSite->setDefaultAction(commands.action(QStringLiteral("actSearchSite")));
}

void SearchBar::addFindButtons(QAction* find, QAction* highlight)
{
    for (auto [name, action] : {std::pair{"bFind", find}, std::pair{"bHighlight", highlight}}) {
        if (!action)
            continue;
        addButton(name)->setDefaultAction(action);
    }
}

QString SearchBar::text() const
{
    return m_box->currentText();
}

void SearchBar::setText(const QString& text)
{
    m_box->setEditText(text);
}

void SearchBar::focusBox()
{
    m_box->setFocus(Qt::ShortcutFocusReason);
}

QAction* SearchBar::optionalItem(int index) const
{
    return index >= 0 && index < m_optional.size() ? m_optional.at(index) : nullptr;
}

void SearchBar::setOptionalButtonShown(int index, bool shown)
{
    // A widget on a toolbar is shown and hidden through its item.
    if (QAction* item = optionalItem(index))
        item->setVisible(shown);
}

bool SearchBar::optionalButtonShown(int index) const
{
    QAction* item = optionalItem(index);
    return item && item->isVisible();
}

QString SearchBar::optionalButtonCaption(int index) const
{
    QAction* item = optionalItem(index);
    auto* button = item ? qobject_cast<QToolButton*>(widgetForAction(item)) : nullptr;
    if (!button)
        return QString();
    QString text = button->text();
    return text.remove(QLatin1Char('&'));
}

QIcon SearchBar::optionalButtonPicture(int index) const
{
    QAction* item = optionalItem(index);
    auto* button = item ? qobject_cast<QToolButton*>(widgetForAction(item)) : nullptr;
    return button ? button->icon() : QIcon();
}

void SearchBar::setOptionalButtonsText(bool withText)
{
    for (int i = 0; i < m_optional.size(); ++i)
        if (auto* button = qobject_cast<QToolButton*>(widgetForAction(m_optional.at(i))))
            button->setToolButtonStyle(withText ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
}
