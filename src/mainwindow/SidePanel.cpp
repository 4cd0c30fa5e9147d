#include "mainwindow/SidePanel.h"

#include "app/CommandTable.h"
#include "app/SettingsKeys.h"
#include "app/SettingsStore.h"
#include "app/ToolRow.h"
#include "mainwindow/SideSplitter.h"

#include <QAction>
#include <QFrame>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr SideSection kAll[] = {SideSection::Search, SideSection::Favorites, SideSection::History};

const char* commandOf(SideSection s)
{
    switch (s) {
    case SideSection::Search: return "actSearchBand";
    case SideSection::Favorites: return "actFavoritesBand";
    case SideSection::History: return "actHistoryBand";
    }
    return "";
}

const char* keyOf(SideSection s)
{
    switch (s) {
    case SideSection::Search: return "SearchBand";
    case SideSection::Favorites: return "FavoritesBand";
    case SideSection::History: return "HistoryBand";
    }
    return "";
}

const char* itemNameOf(SideSection s)
{
    switch (s) {
    case SideSection::Search: return "lsbSearch";
    case SideSection::Favorites: return "lsbFavorites";
    case SideSection::History: return "lsbHistory";
    }
    return "";
}

QWidget* placeholder(QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    return w;
}
}  // namespace

SidePanel::SidePanel(QWidget* parent) : QWidget(parent)
{
    setObjectName("pnlSide");
    // A lowered panel, hidden until a section opens.
    setAttribute(Qt::WA_StyledBackground, true);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(1, 1, 1, 1);
    m_layout->setSpacing(0);
    buildSection(SideSection::Search, "pnlSearch", "tbxSearch");
    buildSection(SideSection::Favorites, "pnlFavorites", "tbxFavo");
    buildSection(SideSection::History, "pnlHistory", "tbxHistory");
    // The contents squeeze to nothing when the column is closed to its last pixel.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    hide();
}

void SidePanel::buildSection(SideSection s, const char* panelName, const char* captionName)
{
    Section& sec = section(s);
    sec.panel = new QFrame(this);
    sec.panel->setObjectName(QString::fromLatin1(panelName));
    static_cast<QFrame*>(sec.panel)->setFrameShape(QFrame::StyledPanel);
    static_cast<QFrame*>(sec.panel)->setFrameShadow(QFrame::Sunken);
    auto* layout = new QVBoxLayout(sec.panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The caption bar cannot float or move: it is the section's title and its switch.
    sec.caption = new QToolBar(sec.panel);
    sec.caption->setObjectName(QString::fromLatin1(captionName));
    sec.caption->setMovable(false);
    sec.caption->setFloatable(false);
    sec.caption->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layout->addWidget(sec.caption);

    sec.body = new QWidget(sec.panel);
    sec.bodyLayout = new QVBoxLayout(sec.body);
    sec.bodyLayout->setContentsMargins(0, 0, 0, 0);
    sec.bodyLayout->setSpacing(0);
    sec.content = placeholder(sec.body);
    sec.bodyLayout->addWidget(sec.content, 1);
    layout->addWidget(sec.body, 1);
    sec.body->hide();

    m_layout->addWidget(sec.panel, 0);
}

void SidePanel::attach(SideSplitter& splitter, CommandTable& commands, std::function<void()> fitPages)
{
    m_splitter = &splitter;
    m_commands = &commands;
    m_fitPages = std::move(fitPages);

    for (SideSection s : kAll) {
        Section& sec = section(s);
        QAction* action = commands.action(QString::fromLatin1(commandOf(s)));
        sec.caption->addAction(action);
        sec.item = qobject_cast<QToolButton*>(sec.caption->widgetForAction(action));
        if (sec.item) {
            sec.item->setObjectName(QString::fromLatin1(itemNameOf(s)));
            // The item fills its caption bar, so a click anywhere on the bar switches.
            sec.item->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            sec.item->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        }
        commands.onExecute(commandOf(s), [this, s] { actBandExecute(s); });
        commands.onUpdate(commandOf(s), [this, s](QAction& a) { a.setChecked(bandChecked(s)); });
    }

    // The favorites section's own buttons, below its caption, in reach at any width.
    auto* tools = new ToolRow(section(SideSection::Favorites).body);
    tools->setObjectName("tbxFavoritesTools");
    const std::pair<const char*, const char*> buttons[] = {{"actAddFavorites", "Add..."},
                                                           {"actOrganizeFavorites", "Organize..."}};
    for (const auto& [name, text] : buttons) {
        // The button keeps its own short caption: the command's longer one (the menus') would
        // not fit the section's width.
        QAction* command = commands.action(QString::fromLatin1(name));
        auto* button = new QToolButton(tools);
        button->setObjectName(QStringLiteral("xpb") + QString::fromLatin1(name).mid(3));
        button->setText(QString::fromLatin1(text));
        button->setToolTip(command->toolTip());
        const auto follow = [button, command] {
            button->setIcon(command->icon());
            button->setEnabled(command->isEnabled());
        };
        follow();
        connect(command, &QAction::changed, button, follow);
        connect(button, &QToolButton::clicked, command, &QAction::trigger);
        tools->addButton(button);
    }
    section(SideSection::Favorites).bodyLayout->insertWidget(0, tools);

    connect(&splitter, &SideSplitter::moved, this, [this] { dfsSplitterMoved(); });
    connect(&splitter, &SideSplitter::collapseToggled, this, [this] { dfsSplitterMaximize(); });
}

void SidePanel::setSectionWidget(SideSection s, QWidget* content)
{
    if (!content)
        return;
    Section& sec = section(s);
    if (sec.content == content)
        return;
    QWidget* old = sec.content;
    // The layout hands back the item that held the placeholder.
    delete sec.bodyLayout->replaceWidget(old, content);
    content->setParent(sec.body);
    sec.bodyLayout->setStretchFactor(content, 1);
    content->show();
    sec.content = content;
    old->hide();
    old->deleteLater();
}

QWidget* SidePanel::sectionWidget(SideSection s) const
{
    return section(s).content;
}

void SidePanel::ShowSearchBand()
{
    showSection(SideSection::Search);
}

void SidePanel::ShowFavoritesBand()
{
    showSection(SideSection::Favorites);
}

void SidePanel::ShowHistoryBand()
{
    showSection(SideSection::History);
}

void SidePanel::showSection(SideSection s)
{
    if (m_splitter)
        m_splitter->setShown(true);
    arrange(s);
    writeOpenSection(s);
    update();
    section(s).panel->update();
    syncChecks();
}

void SidePanel::arrange(SideSection open)
{
    m_open = open;
    for (SideSection s : kAll) {
        Section& sec = section(s);
        const bool fills = s == open;
        sec.body->setVisible(fills);
        m_layout->setStretchFactor(sec.panel, fills ? 1 : 0);
        // The open section's caption is drawn bold.
        if (sec.item) {
            QFont f = sec.item->font();
            f.setBold(fills);
            sec.item->setFont(f);
        }
    }
}

void SidePanel::writeOpenSection(SideSection open)
{
    WriteSetting("SideBar", "yes");
    // The open section's key first, then the others in the order that follows it.
    const int first = int(open);
    for (int i = 0; i < 3; ++i) {
        const auto s = SideSection((first + i) % 3);
        WriteSetting(QString::fromLatin1(keyOf(s)), YesNo(s == open));
    }
}

void SidePanel::actBandExecute(SideSection s)
{
    if (!m_splitter)
        return;
    if (bandChecked(s)) {
        m_splitter->setCollapsed(true);
        columnClosed();
    } else {
        showSection(s);
        m_splitter->setCollapsed(false);
    }
    if (QWidget* h = m_splitter->handle(1))
        h->update();
    fitPages();
    syncChecks();
}

bool SidePanel::bandChecked(SideSection s) const
{
    return columnOpen() && m_open == s;
}

std::optional<SideSection> SidePanel::openSection() const
{
    return columnOpen() ? m_open : std::nullopt;
}

bool SidePanel::columnOpen() const
{
    return m_splitter && m_splitter->shown() && !m_splitter->collapsed() && m_open.has_value();
}

void SidePanel::reopenBySettings()
{
    if (ReadBool("HistoryBand"))
        ShowHistoryBand();
    else if (ReadBool("SearchBand"))
        ShowSearchBand();
    else
        ShowFavoritesBand();
}

void SidePanel::columnClosed()
{
    WriteSetting("SideBar", "no");
    if (m_hideSplitter && m_splitter)
        m_splitter->setShown(false);
    syncChecks();
}

void SidePanel::dfsSplitterMoved()
{
    const int width = m_splitter->columnWidth();
    if (width >= SideSplitter::kMinimumOpenWidth) {
        WriteSetting(Key::SideWidth, QString::number(width));
        m_splitter->setRestoreWidth(width);
    }
    if (m_splitter->handleLeft() < 2)
        columnClosed();
    else
        reopenBySettings();
    fitPages();
}

void SidePanel::dfsSplitterMaximize()
{
    if (m_splitter->collapsed())
        columnClosed();
    else
        reopenBySettings();
    fitPages();
}

void SidePanel::RestoreAtStartup()
{
    if (!m_splitter)
        return;
    if (ReadBool("SideBar")) {
        // Each opening writes the other keys "no": the first of search, favorites and history
        // whose key reads "yes" is the one that stays open.
        for (SideSection s : kAll)
            if (ReadBool(QString::fromLatin1(keyOf(s))))
                actBandExecute(s);
    }
    // Closed with the splitter kept: it stands at the window's left edge, ready to be dragged.
    if (!columnOpen() && !m_hideSplitter) {
        m_splitter->setCollapsed(true);
        m_splitter->setShown(true);
        fitPages();
    }
}

void SidePanel::HideSplitterChanged(bool on)
{
    m_hideSplitter = on;
    if (!m_splitter || columnOpen())
        return;
    m_splitter->setCollapsed(true);
    m_splitter->setShown(!on);
    fitPages();
}

void SidePanel::syncChecks()
{
    if (!m_commands)
        return;
    for (SideSection s : kAll)
        if (QAction* a = m_commands->action(QString::fromLatin1(commandOf(s))))
            a->setChecked(bandChecked(s));
}

void SidePanel::fitPages()
{
    if (m_fitPages)
        m_fitPages();
}
