#include "pages/TabStrip.h"

#include "pages/PageImages.h"
#include "pages/TabButton.h"
#include "pages/TabLayout.h"

#include <QButtonGroup>
#include <QMouseEvent>
#include <QResizeEvent>

TabStrip::TabStrip(QWidget* parent)
    : QWidget(parent)
    , m_group(new QButtonGroup(this))
    , m_stripHeight(TabHeight)
{
    setObjectName(QStringLiteral("TabStrip"));
    m_group->setExclusive(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(m_stripHeight);
}

TabStrip::~TabStrip()
{
    // The tabs die with the strip's children, after this object has stopped being a TabStrip.
    for (TTabButton* tab : std::as_const(m_tabs)) {
        disconnect(tab, nullptr, this, nullptr);
        disconnect(m_owners.value(tab).pageGone);
    }
}

TTabButton* TabStrip::CreateTab(QObject* page)
{
    auto* tab = new TTabButton(this);
    // Explicitly hidden, so showing the strip does not show it before it has a place.
    tab->hide();
    tab->setTitle(QStringLiteral("about:blank"));
    tab->setGlyph(PageImage(PageImageAtRest));
    tab->setFont(tabFont());
    m_group->addButton(tab);

    connect(tab, &QAbstractButton::clicked, this,
            [this, tab] { emit tabClicked(tab, tab->clickModifiers()); });
    connect(tab, &TTabButton::doubleClicked, this, [this, tab] { emit tabDoubleClicked(tab); });
    connect(tab, &TTabButton::middleClicked, this, [this, tab] { emit tabMiddleClicked(tab); });
    connect(tab, &TTabButton::rightClicked, this,
            [this, tab](QPoint globalPos) { emit tabRightClicked(tab, globalPos); });
    // Deleted by someone else: only the pointer is compared, never used (the button has already
    // left the group on its way out).
    connect(tab, &QObject::destroyed, this, [this, tab] {
        if (m_tabs.contains(tab)) {
            forget(tab);
            LayoutTabs();
        }
    });

    Owner owner;
    owner.page = page;
    if (page)
        owner.pageGone = connect(page, &QObject::destroyed, this, [this, tab] { removeTab(tab); });
    m_owners.insert(tab, owner);
    m_tabs.append(tab);
    return tab;
}

void TabStrip::removeTab(TTabButton* tab)
{
    if (!m_tabs.contains(tab))
        return;
    forget(tab);
    m_group->removeButton(tab);
    disconnect(tab, nullptr, this, nullptr);
    tab->hide();
    // Deleted later: the request to remove it may come from one of its own signals.
    tab->deleteLater();
    LayoutTabs();
}

void TabStrip::forget(TTabButton* tab)
{
    m_tabs.removeOne(tab);
    const Owner owner = m_owners.take(tab);
    disconnect(owner.pageGone);
}

void TabStrip::LayoutTabs()
{
    if (m_suspended)
        return;
    if (m_tabs.isEmpty()) {
        // With no tab left the strip goes back to a single row instead of staying as high as
        // the rows it last held.
        setStripHeight(TabHeight);
        return;
    }
    const TabLayout layout = ComputeTabLayout(width(), int(m_tabs.size()));
    if (!layout.valid)
        return;
    for (int i = 0; i < m_tabs.size(); ++i) {
        TTabButton* tab = m_tabs.at(i);
        tab->setGeometry(layout.tabRect(i));
        if (tab->isHidden())
            tab->show();
    }
    setStripHeight(layout.stripHeight);
}

void TabStrip::setStripHeight(int height)
{
    if (height == m_stripHeight)
        return;
    m_stripHeight = height;
    // Fixed, so a toolbar or floating window holding the strip grows and shrinks with the rows.
    setFixedHeight(height);
    updateGeometry();
    update();
}

QObject* TabStrip::pageOf(TTabButton* tab) const
{
    const auto it = m_owners.constFind(tab);
    return it == m_owners.cend() ? nullptr : it->page.data();
}

TTabButton* TabStrip::tabOf(const QObject* page) const
{
    if (!page)
        return nullptr;
    for (auto it = m_owners.cbegin(); it != m_owners.cend(); ++it) {
        if (it->page == page)
            return it.key();
    }
    return nullptr;
}

TTabButton* TabStrip::activeTab() const
{
    return static_cast<TTabButton*>(m_group->checkedButton());
}

void TabStrip::setTabFont(const QFont& font)
{
    m_tabFont = font;
    for (TTabButton* tab : std::as_const(m_tabs))
        tab->setFont(font);
}

QFont TabStrip::tabFont() const
{
    return m_tabFont.value_or(font());
}

void TabStrip::setSuspended(bool suspended)
{
    if (suspended == m_suspended)
        return;
    m_suspended = suspended;
    if (!m_suspended)
        LayoutTabs();
}

QSize TabStrip::sizeHint() const
{
    return QSize(MinTabWidth + 2 * TabMarginX, m_stripHeight);
}

QSize TabStrip::minimumSizeHint() const
{
    return QSize(0, m_stripHeight);
}

void TabStrip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The height is the layout's own result; only a new width changes the layout.
    if (event->oldSize().width() != event->size().width())
        LayoutTabs();
}

void TabStrip::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !childAt(event->position().toPoint())) {
        event->accept();
        emit freeAreaDoubleClicked();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}
