#include "platform/Prompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct Shown {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// Waits for the message box to open, records it and presses one of its buttons.
void AnswerNextBox(Shown& shown, QMessageBox::StandardButton press)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, &shown, press] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        timer->stop();
        timer->deleteLater();
        shown = {box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
        if (QAbstractButton* button = box->button(press))
            button->click();
        else
            box->reject();
    });
    timer->start(10);
}

TEST(MessageBoxPromptsTest, AsksWithYesAndNo)
{
    MessageBoxPrompts prompts;
    for (auto [press, expected] : {std::pair{QMessageBox::Yes, true}, std::pair{QMessageBox::No, false}}) {
        Shown shown;
        AnswerNextBox(shown, press);
        EXPECT_EQ(prompts.askYesNo(nullptr, "Close all pages?"), expected);
        EXPECT_EQ(shown.title, "Orvex Browser");
        EXPECT_EQ(shown.text, "Close all pages?");
        EXPECT_EQ(shown.icon, QMessageBox::Question);
        EXPECT_EQ(shown.buttons, QMessageBox::Yes | QMessageBox::No);
    }
}

TEST(MessageBoxPromptsTest, InformsWithOk)
{
    MessageBoxPrompts prompts;
    Shown shown;
    AnswerNextBox(shown, QMessageBox::Ok);
    prompts.inform(nullptr, "Done.");
    EXPECT_EQ(shown.title, "Orvex Browser");
    EXPECT_EQ(shown.text, "Done.");
    EXPECT_EQ(shown.icon, QMessageBox::Information);
    EXPECT_EQ(shown.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

}  // namespace
