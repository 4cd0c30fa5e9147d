// The bars of the top dock besides the menu bar: the standard buttons tbtButtons and the
// page-window buttons tbtMDIControl, bound to their commands; and the bars' pop-up menu.
#pragma once

#include <QHash>
#include <QIcon>
#include <QToolBar>
#include <QToolButton>

class CommandTable;
class QMenu;

// A toolbar button bound to a command, with a caption of its own where the design gives one.
class CommandButton : public QToolButton {
    Q_OBJECT
    // The caption of its own, which a language file translates; its hint is its command's.
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
public:
    CommandButton(QAction* command, const QString& caption, QWidget* parent = nullptr);
    QAction* command() const { return m_command; }
    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);
    // The toolbar's item that holds this button.
    void setItem(QAction* item);
    // Whether the user wants the button (its command may still hide it).
    void setShown(bool shown);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void sync();

    QAction* m_command;
    QAction* m_item = nullptr;
    QString m_caption;
    bool m_runOnDoubleClick = false;
    // A page-window button: its picture alone at 21 x 22; a command without a picture shows its
    // caption instead, on a button as wide as the caption.
    bool m_imageButton = false;
    friend class MdiControlBar;
};

class StandardButtons : public QToolBar {
    Q_OBJECT
public:
    // menus: the drop-down menus by name (mBack, mForward, mUpDir, mStop, mRefresh, mHome, ...).
    StandardButtons(CommandTable& commands, const QHash<QString, QMenu*>& menus, QWidget* parent = nullptr);

    // The button at design number 0..24 (nullptr for the separators).
    CommandButton* button(int number) const { return m_buttons.value(number); }
    // Text mode: 0 text under every image, 1 text beside the images of the selected buttons,
    // 2 images only; icon size: 1 small, anything else large.
    void applyTextAndIcons(int textMode, int iconMode);

    // The button numbers in the order they stand on the bar.
    QList<int> order() const { return m_order; }
    // Puts the items in this order; numbers left out follow in their present order.
    void setOrder(const QList<int>& numbers);
    // Whether the user wants the button or separator of this number.
    bool isShownByUser(int number) const;
    void setShownByUser(int number, bool shown);
    // The group of the button: 1511 shows its text beside the image, 1510 is hidden at design.
    static int group(int number);
    // The caption the button shows, without its accelerator marks, or "--------" for a separator.
    QString caption(int number) const;
    QIcon picture(int number) const;
    // The Mail button: with a mail program a split button whose menu is the mail menu, with web
    // mail a plain button.
    void setMailProgram(bool program);

private:
    QHash<int, CommandButton*> m_buttons;
    CommandButton* m_mailButton = nullptr;
    QMenu* m_mailMenu = nullptr;
    QHash<int, QAction*> m_items;
    QList<int> m_order;
};

class MdiControlBar : public QToolBar {
    Q_OBJECT
public:
    explicit MdiControlBar(CommandTable& commands, QWidget* parent = nullptr);
    // The button of the other-button number 6..16.
    CommandButton* button(int number) const { return m_buttons.value(number); }
    QAction* item(int number) const { return m_items.value(number); }

private:
    QHash<int, CommandButton*> m_buttons;
    QHash<int, QAction*> m_items;
};

// The bars' pop-up menu tbxBarMenu, in its order.
QMenu* CreateBarMenu(CommandTable& commands, QMenu* skins, QWidget* parent);
