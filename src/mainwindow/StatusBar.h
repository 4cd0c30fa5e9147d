// The status bar tbtStatus: the active page's status text, the connection and security
// pictures, the count of blocked pop-up pages with the sound picture, and the progress gauge.
#pragma once

#include "pages/StatusView.h"

#include <QToolBar>

class QLabel;
class QProgressBar;

class StatusBar : public QToolBar, public StatusView {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);

    QLabel* fpStatusText = nullptr;
    QWidget* fpConnection = nullptr;
    QLabel* ImgOnline = nullptr;
    QLabel* ImgOffline = nullptr;
    QWidget* fpSecure = nullptr;
    QLabel* ImgUnSecure = nullptr;
    QLabel* ImgSecure = nullptr;
    QWidget* fpStopper = nullptr;
    QLabel* fpStopperText = nullptr;
    QLabel* ImgVolume = nullptr;
    QLabel* ImgMute = nullptr;
    QProgressBar* WBGauge = nullptr;

    // Below 0 no picture; 0 an ordinary site; above 0 a secure one, the hint by its strength.
    void ShowSecurityLevel(int level);
    void setOffline(bool offline);

    void setStatusText(const QString& text) override;
    void setProgress(int value, int maximum) override;
    QString stopperText() const override;
    void setStopperText(const QString& text) override;
    void setStopperColour(const QColor& colour) override;
    void setSoundOn(bool on) override;

signals:
    void connectionDoubleClicked();
    void soundDoubleClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
