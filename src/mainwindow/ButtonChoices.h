// The buttons the user chose: the order and visibility of the standard buttons with their text
// and icon options, and the other buttons of the address bar, the search bar and the page-window
// buttons, loaded from their keys; and the customize dialog's view of them.
#pragma once

#include <QIcon>
#include <QList>
#include <QString>

class AddressBar;
class MdiControlBar;
class SearchBar;
class StandardButtons;
class ToolbarDock;

// One row of the customize dialog's lists.
struct ButtonRow {
    int number = -1;
    QString caption;
    QIcon picture;
    bool shown = true;
    int group = 0;
};

// What the customize dialog works on.
class ButtonsHost {
public:
    virtual ~ButtonsHost() = default;
    // The standard buttons in the order they stand on the bar.
    virtual QList<ButtonRow> standardButtons() const = 0;
    // The other buttons, numbers 1 to 16.
    virtual QList<ButtonRow> otherButtons() const = 0;
    virtual void LoadStandardButtons() = 0;
    virtual void LoadOtherButtons() = 0;
};

// The order after the stored moves: each value moves the button of that number to place i
// (-1 and unknown numbers move nothing).
QList<int> OrderAfterMoves(QList<int> order, const QList<int>& moves);

class ButtonChoices : public ButtonsHost {
public:
    ButtonChoices(StandardButtons& buttons, MdiControlBar& pageButtons, AddressBar& address, SearchBar& search,
                  ToolbarDock& dock);

    QList<ButtonRow> standardButtons() const override;
    QList<ButtonRow> otherButtons() const override;
    void LoadStandardButtons() override;
    void LoadOtherButtons() override;

private:
    StandardButtons& m_buttons;
    MdiControlBar& m_pageButtons;
    AddressBar& m_address;
    SearchBar& m_search;
    ToolbarDock& m_dock;
};
