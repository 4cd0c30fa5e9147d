#include "finding/AddressBar.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

AddressBar::AddressBar(QWidget* parent) : QToolBar(parent)
{
    setObjectName("tbtAddressBar");
    setWindowTitle(tr("Address Bar"));

    lblAddress = new QLabel(tr("A&ddress:"), this);
    lblAddress->setObjectName("lblAddress");
    cbAddress = new QComboBox(this);
    cbAddress->setObjectName("cbAddress");
    cbAddress->setEditable(true);
    cbAddress->setInsertPolicy(QComboBox::NoInsert);
    cbAddress->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    cbAddress->setMinimumContentsLength(20);
    lblAddress->setBuddy(cbAddress);
    bGo = new QToolButton(this);
    bGo->setObjectName("bGo");
    bGo->setText(tr("Go"));
    bGo->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bGo->setIcon(QIcon::fromTheme("go-jump"));

    addWidget(lblAddress);
    addWidget(cbAddress);
    addWidget(bGo);

    cbAddress->lineEdit()->installEventFilter(this);
    connect(bGo, &QToolButton::clicked, this,
            [this] { emit addressEntered(text(), QApplication::keyboardModifiers()); });
    connect(cbAddress->lineEdit(), &QLineEdit::textEdited, this, [this] { emit typing(); });
}

QString AddressBar::text() const
{
    return cbAddress->currentText();
}

void AddressBar::setAddress(const QString& address)
{
    cbAddress->setEditText(address);
}

bool AddressBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cbAddress->lineEdit() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            emit addressEntered(text(), key->modifiers());
            return true;
        }
    }
    return QToolBar::eventFilter(watched, event);
}
