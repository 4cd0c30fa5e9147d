// The address bar tbtAddressBar: the label, the address box cbAddress and the Go button.
#pragma once

#include <QToolBar>

class QComboBox;
class QLabel;
class QToolButton;

class AddressBar : public QToolBar {
    Q_OBJECT
public:
    explicit AddressBar(QWidget* parent = nullptr);

    QLabel* lblAddress = nullptr;
    QComboBox* cbAddress = nullptr;
    QToolButton* bGo = nullptr;

    QString text() const;
    void setAddress(const QString& address);

signals:
    // Enter in the address box or the Go button, with the modifiers held.
    void addressEntered(const QString& text, Qt::KeyboardModifiers modifiers);
    // The user typed in the address box.
    void typing();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
