// The dialog that lists the open pages with check boxes and closes the checked ones.
#pragma once

#include <QDialog>
#include <QList>

class QListWidget;
class QPushButton;
class TfrmPage;

class TfrmCloseChecked : public QDialog {
    Q_OBJECT
public:
    // The pages in z-order, each listed checked.
    explicit TfrmCloseChecked(const QList<TfrmPage*>& pages, QWidget* parent = nullptr);

    QList<TfrmPage*> checkedPages() const;
    void btnSelectAllClick();
    void btnInvertClick();

    QListWidget* lvPages = nullptr;
    QPushButton* btnSelectAll = nullptr;
    QPushButton* btnInvert = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<TfrmPage*> m_pages;
};
