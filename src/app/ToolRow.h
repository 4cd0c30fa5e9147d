// A row of tool buttons for a narrow column, such as the side panel's sections. It never hides a
// button behind an extension: each button shows its picture and caption while the row holds them
// all so, else its picture alone with the caption as its hint (a button without a picture keeps
// its caption); buttons that still find no room go on to a next line.
#pragma once

#include <QList>
#include <QWidget>

class QAction;
class QToolButton;

class ToolRow : public QWidget {
    Q_OBJECT
public:
    explicit ToolRow(QWidget* parent = nullptr);

    // A button for the command at the row's end.
    QToolButton* addCommand(QAction* command);
    // The button at the row's end; the row takes it as its child.
    void addButton(QToolButton* button);
    QList<QToolButton*> buttons() const;

    // Whether the buttons show their captions beside their pictures.
    bool showsCaptions() const;
};
