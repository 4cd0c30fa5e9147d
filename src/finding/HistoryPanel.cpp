#include "finding/HistoryPanel.h"

#include "app/CommandTable.h"
#include "app/ToolRow.h"
#include "app/SettingsStore.h"
#include "pages/PageManager.h"
#include "pages/TfrmPage.h"
#include "platform/UrlHistory.h"
#include "app/MessageTexts.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// What a node of the tree is, and what it holds.
enum NodeKind { kPeriodNode = 1, kSiteNode, kPageNode, kPlaceholderNode };
// A node of the tree: what it is and holds as plain members, its picture and hint following
// from them, so that a view of many pages stays light.
class HistoryNode : public QTreeWidgetItem {
public:
    HistoryNode(NodeKind kind, const QString& name, const QIcon* icon, QString url = {})
        : QTreeWidgetItem(QStringList{name}, QTreeWidgetItem::UserType), kind(kind), url(std::move(url)), icon(icon)
    {
    }
    QVariant data(int column, int role) const override
    {
        if (column == 0 && role == Qt::DecorationRole)
            return icon ? QVariant::fromValue(*icon) : QVariant();
        // A folder's hint is its name, a page's its address; the placeholder has none.
        if (column == 0 && role == Qt::ToolTipRole)
            return kind == kPageNode ? QVariant(url) : kind == kPlaceholderNode ? QVariant() : QVariant(text(0));
        return QTreeWidgetItem::data(column, role);
    }

    NodeKind kind;
    QString url;
    bool loaded = true;  // a folder: listed
    int period = -1;     // a period folder: its index
    const QIcon* icon;
};

// Every item of the tree is a node.
HistoryNode* NodeOf(QTreeWidgetItem* item)
{
    return static_cast<HistoryNode*>(item);
}
int KindOf(QTreeWidgetItem* item)
{
    return item ? NodeOf(item)->kind : 0;
}
bool IsFolder(QTreeWidgetItem* item)
{
    return KindOf(item) == kPeriodNode || KindOf(item) == kSiteNode;
}

const CommandRow kHistoryCommands[] = {
    {"actByDate", "By Date", "", "", "", kByDate, 1, true},
    {"actBySite", "By Site", "", "", "", kBySite, 1, true},
    {"actByVisited", "By Order Visited", "", "", "", kByVisited, 1, true},
    {"actByVisitedToday", "By Order Visited Today", "", "", "", kByVisitedToday, 1, true},
    {"actHSearch", "Search", "Search History", "", "edit-find", kHistorySearch, 0, true},
    {"actHistOpen", "Open", "", "", "", 0, 0, false},
    {"actHistOpenNew", "Open in New Window", "", "", "", 0, 0, false},
    {"actHAddToFavo", "Add to Favorites...", "", "", "bookmark-new", 0, 0, false},
    {"actExpandHistory", "Expand", "", "", "", 0, 0, false},
    {"actCollapseHistory", "Collapse", "", "", "", 0, 0, false},
};

}  // namespace

HistoryPanel::HistoryPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName("pnlHistoryContents");
    // One icon of each kind for every node: the style looks them up in the theme each time.
    m_periodIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    m_siteIcon = style()->standardIcon(QStyle::SP_DirIcon);
    m_pageIcon = style()->standardIcon(QStyle::SP_FileIcon);
    createCommands();
    createWidgets();
}

HistoryPanel::~HistoryPanel() = default;

void HistoryPanel::createCommands()
{
    m_commands = new CommandTable(this);
    m_commands->add(kHistoryCommands);
    m_viewGroup = new QActionGroup(this);
    m_viewGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const char* name : {"actByDate", "actBySite", "actByVisited", "actByVisitedToday"}) {
        QAction* a = m_commands->action(QString::fromLatin1(name));
        m_viewGroup->addAction(a);
        m_commands->onExecute(name, [this, a] { SearchHistory(a->data().toInt()); });
        m_commands->onUpdate(name, [this](QAction& a) { a.setChecked(a.data().toInt() == m_view); });
    }
    QAction* search = m_commands->action("actHSearch");
    m_commands->onExecute("actHSearch", [this, search] { actHSearchExecute(search->isChecked()); });
    m_commands->onExecute("actHistOpen", [this] { openPage(focusedNode(), false); });
    m_commands->onExecute("actHistOpenNew", [this] { openPage(focusedNode(), true); });
    m_commands->onExecute("actHAddToFavo", [this] {
        QTreeWidgetItem* node = focusedNode();
        if (KindOf(node) == kPageNode && m_addFavorite)
            m_addFavorite(NodeOf(node)->url, node->text(0));
    });
    m_commands->onUpdate("actHAddToFavo", [this](QAction& a) { a.setEnabled(bool(m_addFavorite)); });
    m_commands->onExecute("actExpandHistory", [this] { expandFolder(focusedNode()); });
    m_commands->onExecute("actCollapseHistory", [this] {
        if (QTreeWidgetItem* node = focusedNode())
            node->setExpanded(!node->isExpanded());
    });
}

void HistoryPanel::createWidgets()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The buttons stay in reach at any width of the column.
    m_top = new ToolRow(this);
    m_top->setObjectName("tbxHistoryTop");
    m_viewMenu = new QMenu(tr("View"), this);
    m_viewMenu->setObjectName("mHView");
    for (const char* name : {"actByDate", "actBySite", "actByVisited", "actByVisitedToday"})
        m_viewMenu->addAction(m_commands->action(QString::fromLatin1(name)));
    m_viewButton = new QToolButton(m_top);
    m_viewButton->setObjectName("bHView");
    m_viewButton->setText(tr("View"));
    m_viewButton->setMenu(m_viewMenu);
    m_viewButton->setPopupMode(QToolButton::InstantPopup);
    m_top->addButton(m_viewButton);
    m_top->addCommand(m_commands->action("actHSearch"))->setObjectName("bHSearch");
    layout->addWidget(m_top);

    m_searchStrip = new QWidget(this);
    m_searchStrip->setObjectName("pnlHSearchTop");
    auto* strip = new QVBoxLayout(m_searchStrip);
    strip->setContentsMargins(4, 4, 4, 4);
    auto* label = new QLabel(tr("Search for:"), m_searchStrip);
    label->setObjectName("lblHSearch");
    strip->addWidget(label);
    auto* row = new QHBoxLayout;
    m_searchText = new QLineEdit(m_searchStrip);
    m_searchText->setObjectName("edtHSearch");
    label->setBuddy(m_searchText);
    m_searchButton = new QPushButton(tr("Search"), m_searchStrip);
    m_searchButton->setObjectName("xpbHSearch");
    m_searchButton->setEnabled(false);
    row->addWidget(m_searchText, 1);
    row->addWidget(m_searchButton);
    strip->addLayout(row);
    m_searchStrip->hide();
    layout->addWidget(m_searchStrip);
    connect(m_searchText, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_searchButton->setEnabled(!text.isEmpty()); });
    connect(m_searchText, &QLineEdit::returnPressed, this, [this] {
        if (m_searchButton->isEnabled())
            SearchHistory(kHistorySearch);
    });
    connect(m_searchButton, &QPushButton::clicked, this, [this] { SearchHistory(kHistorySearch); });

    m_bevel = new QFrame(this);
    m_bevel->setObjectName("bvHTop");
    m_bevel->setFrameShape(QFrame::HLine);
    m_bevel->setFrameShadow(QFrame::Sunken);
    m_bevel->hide();
    layout->addWidget(m_bevel);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName("VTHistory");
    m_tree->setColumnCount(1);
    m_tree->setHeaderHidden(true);
    m_tree->setUniformRowHeights(true);
    m_tree->setExpandsOnDoubleClick(false);
    m_tree->setMouseTracking(true);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->setContextMenuPolicy(Qt::PreventContextMenu);
    m_tree->header()->setStretchLastSection(true);
    m_tree->installEventFilter(this);
    m_tree->viewport()->installEventFilter(this);
    layout->addWidget(m_tree, 1);
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (item == m_tree->currentItem())
            VTHistoryClick(item);
    });
    // Opening a folder by its arrow or the keyboard lists it as a click would.
    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (KindOf(item) == kPeriodNode && !NodeOf(item)->loaded)
            listPeriod(item);
    });

    m_menu = new QMenu(this);
    m_menu->setObjectName("tbxHistMenu");
    m_menu->addAction(m_commands->action("actHistOpen"));
    m_menu->addAction(m_commands->action("actHistOpenNew"));
    m_menu->addSeparator();
    m_menu->addAction(m_commands->action("actHAddToFavo"));
    m_menu->addAction(m_commands->action("actExpandHistory"));
    m_menu->addAction(m_commands->action("actCollapseHistory"));
}

void HistoryPanel::attach(const Services& services)
{
    m_services = services;
    if (m_services.clearHistory) {
        // A button of its own: hiding it in search mode leaves the command in the menus alone.
        m_clearButton = m_top->addCommand(m_services.clearHistory);
        m_clearButton->setObjectName("bClearHistory");
    }
    // A view built before the file was open showed nothing: it is built again once it is.
    if (m_services.store)
        connect(m_services.store, &UrlHistory::stateChanged, this, [this] {
            if (!m_built)
                return;
            if (m_view == kByDate)
                ShowHistoryByDate();
            else if (m_view < kHistorySearch)
                SearchHistory(m_view);
        });
}

void HistoryPanel::setAddFavorite(std::function<void(const QString&, const QString&)> addFavorite)
{
    m_addFavorite = std::move(addFavorite);
    m_commands->requestUpdate();
}

QDateTime HistoryPanel::now() const
{
    return m_services.now ? m_services.now() : QDateTime::currentDateTime();
}

void HistoryPanel::clearTree()
{
    m_tree->clear();
}

// ---------------------------------------------------------------------------------------------
// Views

void HistoryPanel::ShowStoredView(int view)
{
    if (view >= kByDate && view <= kByVisitedToday)
        SearchHistory(view);
}

void HistoryPanel::SearchHistory(int view)
{
    clearTree();
    m_view = view;
    m_built = true;
    WriteSetting(QStringLiteral("HistoryView"), QString::number(view));
    if (view < kHistorySearch) {
        m_searchStrip->hide();
        m_bevel->hide();
        if (m_clearButton)
            m_clearButton->setVisible(true);
        m_commands->action("actHSearch")->setChecked(false);
    }
    m_commands->requestUpdate();
    if (view == kByDate) {
        ShowHistoryByDate();
        return;
    }
    if (!m_services.store || view < kByDate || view > kHistorySearch)
        return;
    const QList<HistoryEntry> entries =
        m_services.store->enumerate(QueryForView(view, m_searchText->text(), now()));
    m_tree->setUpdatesEnabled(false);
    if (view == kBySite) {
        QList<QTreeWidgetItem*> sites;
        for (const HistorySite& site : GroupRunsByHost(entries)) {
            auto* group = new HistoryNode(kSiteNode, site.host, &m_siteIcon);
            for (const HistoryEntry& entry : site.pages)
                addPage(group, entry);
            sites << group;
        }
        m_tree->addTopLevelItems(sites);
    } else {
        QList<QTreeWidgetItem*> pages;
        pages.reserve(entries.size());
        for (const HistoryEntry& entry : entries)
            pages << addPage(nullptr, entry);
        m_tree->addTopLevelItems(pages);
    }
    m_tree->setUpdatesEnabled(true);
}

void HistoryPanel::ShowHistoryByDate()
{
    clearTree();
    m_built = true;
    m_periods = HistoryPeriods(now(), m_services.firstDayOfWeek);
    if (!m_services.store)
        return;
    for (int i = 0; i < m_periods.size(); ++i) {
        const HistoryPeriod& period = m_periods.at(i);
        if (!m_services.store->anyVisitBetween(period.begin, period.end))
            continue;
        auto* folder = new HistoryNode(kPeriodNode, period.name, &m_periodIcon);
        folder->loaded = false;
        folder->period = i;
        m_tree->addTopLevelItem(folder);
        folder->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
}

void HistoryPanel::listPeriod(QTreeWidgetItem* folder)
{
    NodeOf(folder)->loaded = true;
    folder->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    const int index = NodeOf(folder)->period;
    if (!m_services.store || index < 0 || index >= m_periods.size())
        return;
    const HistoryPeriod& period = m_periods.at(index);
    QList<QTreeWidgetItem*> sites;
    for (const HistorySite& site : GroupByHost(m_services.store->visitedBetween(period.begin, period.end))) {
        auto* group = new HistoryNode(kSiteNode, site.host, &m_siteIcon);
        for (const HistoryEntry& entry : site.pages)
            addPage(group, entry);
        sites << group;
    }
    if (sites.isEmpty()) {
        // The visits went (expired or cleared) since the folder was listed.
        sites << new HistoryNode(kPlaceholderNode, MessageText("sEmpty"), nullptr);
    }
    folder->addChildren(sites);
}

QTreeWidgetItem* HistoryPanel::addPage(QTreeWidgetItem* parent, const HistoryEntry& entry)
{
    auto* page = new HistoryNode(kPageNode, entry.title.isEmpty() ? entry.url : entry.title, &m_pageIcon, entry.url);
    if (parent)
        parent->addChild(page);
    return page;
}

// ---------------------------------------------------------------------------------------------
// The search strip

void HistoryPanel::actHSearchExecute(bool on)
{
    m_searchStrip->setVisible(on);
    m_bevel->setVisible(on);
    if (m_clearButton)
        m_clearButton->setVisible(!on);
    if (on) {
        clearTree();
        m_view = kHistorySearch;
        m_searchText->setFocus(Qt::OtherFocusReason);
    } else {
        ShowHistoryByDate();
        m_view = kByDate;
    }
    m_commands->requestUpdate();
}

// ---------------------------------------------------------------------------------------------
// The tree

QTreeWidgetItem* HistoryPanel::focusedNode() const
{
    return m_tree->currentItem();
}

void HistoryPanel::VTHistoryClick(QTreeWidgetItem* item)
{
    if (!item || KindOf(item) == kPlaceholderNode)
        return;
    if (IsFolder(item))
        expandFolder(item);
    else
        openPage(item, false);
}

void HistoryPanel::expandFolder(QTreeWidgetItem* folder)
{
    if (!IsFolder(folder))
        return;
    if (!NodeOf(folder)->loaded)
        listPeriod(folder);
    if (folder->childCount() > 0)
        folder->setExpanded(!folder->isExpanded());
}

void HistoryPanel::openPage(QTreeWidgetItem* page, bool alwaysNew)
{
    PageManager* pages = m_services.pages;
    if (KindOf(page) != kPageNode || !pages)
        return;
    const QString url = NodeOf(page)->url;
    // The file is outside data: only the kinds of address the history records are opened.
    if (!IsHistoryScheme(url))
        return;
    TfrmPage* active = pages->activePage();
    const bool inNew = alwaysNew || !active || (pages->heldModifiers() & Qt::ShiftModifier)
                       || (m_services.newHistory && m_services.newHistory());
    if (inNew) {
        if (TfrmPage* created = pages->CreatePage(false, true))
            created->NavigatePage(url);
    } else {
        active->NavigatePage(url);
    }
}

void HistoryPanel::VTHistoryMouseUp(const QPoint& at)
{
    QTreeWidgetItem* node = focusedNode();
    if (!node || KindOf(node) == kPlaceholderNode)
        return;
    const bool page = KindOf(node) == kPageNode;
    m_commands->runUpdates();
    m_commands->action("actHistOpen")->setVisible(page);
    m_commands->action("actHistOpenNew")->setVisible(page);
    m_commands->action("actHAddToFavo")->setVisible(page);
    m_commands->action("actExpandHistory")->setVisible(!page && !node->isExpanded());
    m_commands->action("actCollapseHistory")->setVisible(!page && node->isExpanded());
    m_menu->popup(at);
}

bool HistoryPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tree->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton && m_tree->itemAt(mouse->position().toPoint()) == focusedNode())
            VTHistoryMouseUp(mouse->globalPosition().toPoint());
    } else if (watched == m_tree && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            VTHistoryClick(focusedNode());
            return true;
        }
        if (key->key() == Qt::Key_Menu && focusedNode()) {
            const QRect r = m_tree->visualItemRect(focusedNode());
            VTHistoryMouseUp(m_tree->viewport()->mapToGlobal(r.bottomLeft()));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
