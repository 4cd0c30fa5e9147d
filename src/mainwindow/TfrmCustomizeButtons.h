// The dialog "Customize Buttons": which standard buttons the toolbar shows, in which order and
// with which text and icons, and which of the other buttons stand on their bars. Every change
// is written to the settings and applied at once; Cancel undoes nothing.
#pragma once

#include <QDialog>

class ButtonsHost;
class QComboBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;
class QTimer;

class TfrmCustomizeButtons : public QDialog {
    Q_OBJECT
public:
    TfrmCustomizeButtons(ButtonsHost& host, QWidget* parent = nullptr);

    QTabWidget* pcButtons = nullptr;
    QListWidget* lvButtons = nullptr;
    QPushButton* btnMoveUp = nullptr;
    QPushButton* btnMoveDown = nullptr;
    QPushButton* btnReset = nullptr;
    QComboBox* cbIconOptions = nullptr;
    QComboBox* cbTxtOptions = nullptr;
    QListWidget* lvOthers = nullptr;
    QPushButton* btnSelectAll = nullptr;
    QPushButton* btnInvert = nullptr;
    QComboBox* cbOTxtOptions = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QTimer* InitTimer = nullptr;

    // Both lists are filled and changes are saved from now on.
    bool ready() const { return m_ready; }

    void SaveButtons();
    void SaveOtherButtons();
    void btnMoveUpClick();
    void btnMoveDownClick();
    void btnResetClick();
    void btnSelectAllClick();
    void btnInvertClick();

private:
    void InitTimerTimer();
    void fillButtons(const QList<struct ButtonRow>& rows);
    void moveSelected(int step);
    void updateMoveButtons();

    ButtonsHost& m_host;
    bool m_ready = false;
    bool m_filling = false;
};
