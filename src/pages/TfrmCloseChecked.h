// The dialog that lists the open pages with check boxes and closes the checked ones.
#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <optional>

class QListWidget;
class QPushButton;
class TfrmPage;

class TfrmCloseChecked : public QDialog {
    Q_OBJECT
public:
    // The pages in z-order, each listed checked.
    explicit TfrmCloseChecked(const QList<TfrmPage*>& pages, QWidget* parent = nullptr);

    // Shows the dialog modally: the pages checked when OK was pressed, nothing when cancelled.
    static std::optional<QList<TfrmPage*>> Ask(const QList<TfrmPage*>& pages, QWidget* parent);

    // The checked pages that are still there: a page can go while the dialog is open.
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
    QList<QPointer<TfrmPage>> m_pages;
};
