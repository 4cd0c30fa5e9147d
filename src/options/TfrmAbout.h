// The about window, also shown as the splash while the program starts.
#pragma once

#include <QDialog>
#include <functional>

class QLabel;

class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    // While startingUp() is true, clicks on the picture are ignored (the splash stays up).
    explicit TfrmAbout(std::function<bool()> startingUp = {}, QWidget* parent = nullptr);

    QLabel* Image = nullptr;
    QLabel* lblVersion = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ImageMouseUp();

    std::function<bool()> m_startingUp;
};
