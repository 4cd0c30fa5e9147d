// The search bar's Search Web button: a split button whose main part runs its command and
// follows that command's enabled state, while its arrow opens the menu of the other kinds of
// search, which need no text and stay in reach when the command cannot run.
#pragma once

#include <QToolButton>

class SearchWebButton : public QToolButton {
    Q_OBJECT
public:
    explicit SearchWebButton(QWidget* parent = nullptr);

    // The command of the main part, and the menu of the arrow.
    void setCommand(QAction* command, QMenu* menu);
    // Whether a click on the main part runs the command.
    bool commandEnabled() const;

protected:
    void actionEvent(QActionEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QRect arrowRect() const;
    // The button itself always takes clicks: a disabled default action would disable the arrow.
    void keepEnabled();
};
