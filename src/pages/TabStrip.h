// The tab strip tbtTabs: one tab per page in the order the pages were created, all of one width,
// wrapped into as many rows as needed. It reports the tabs' clicks; what they do to the pages is
// up to the page manager.
#pragma once

#include <QFont>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <optional>

class QButtonGroup;
class TTabButton;

class TabStrip : public QWidget {
    Q_OBJECT
public:
    explicit TabStrip(QWidget* parent = nullptr);
    ~TabStrip() override;

    // Adds page's tab at the end: hidden until the next LayoutTabs, caption and hint
    // "about:blank", the page image at rest. The tab goes when the page is destroyed.
    TTabButton* CreateTab(QObject* page);
    // Takes the tab off the strip (it is deleted once control returns to the event loop) and
    // lays out the rest.
    void removeTab(TTabButton* tab);
    // Sizes and places all tabs for the strip's current width and sets the strip's height.
    void LayoutTabs();

    const QList<TTabButton*>& tabs() const { return m_tabs; }
    QObject* pageOf(TTabButton* tab) const;
    TTabButton* tabOf(const QObject* page) const;
    // The tab that is down; at most one is.
    TTabButton* activeTab() const;

    // The font of every tab (the status text's font); the strip's own font until one is given.
    void setTabFont(const QFont& font);
    QFont tabFont() const;

    // While suspended (the main window is hidden in the tray) LayoutTabs does nothing; leaving
    // the suspension catches up on the layout.
    void setSuspended(bool suspended);
    bool isSuspended() const { return m_suspended; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void tabClicked(TTabButton* tab, Qt::KeyboardModifiers modifiers);
    void tabDoubleClicked(TTabButton* tab);
    void tabMiddleClicked(TTabButton* tab);
    void tabRightClicked(TTabButton* tab, QPoint globalPos);
    void freeAreaDoubleClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    struct Owner {
        QPointer<QObject> page;
        QMetaObject::Connection pageGone;
    };

    void forget(TTabButton* tab);
    void setStripHeight(int height);

    QList<TTabButton*> m_tabs;
    QHash<TTabButton*, Owner> m_owners;
    QButtonGroup* m_group = nullptr;
    std::optional<QFont> m_tabFont;
    bool m_suspended = false;
    int m_stripHeight;
};
