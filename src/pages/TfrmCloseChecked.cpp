#include "pages/TfrmCloseChecked.h"

#include "app/HintFont.h"
#include "pages/TfrmPage.h"
#include "platform/Engine.h"
#include "app/FormTexts.h"
#include "app/InterfaceLanguage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

TfrmCloseChecked::TfrmCloseChecked(const QList<TfrmPage*>& pages, QWidget* parent)
    : QDialog(parent), m_pages(pages.cbegin(), pages.cend())
{
    setObjectName("TfrmCloseChecked");
    setWindowTitle(tr("Close Checked"));
    setFont(HintFont());

    auto* lblSelect = new QLabel(tr("Please select the browser windows you want to close:"), this);
    lblSelect->setObjectName("lblSelect");
    lvPages = new QListWidget(this);
    lvPages->setObjectName("lvPages");
    // The pages' titles.
    lvPages->setProperty(kTranslateProperty, QStringLiteral("none"));
    for (TfrmPage* page : pages) {
        const QString name = page->WB()->locationName();
        const QString caption =
            (!name.isEmpty() && name != QLatin1String("about:blank")) ? page->caption() : page->address();
        auto* item = new QListWidgetItem(caption, lvPages);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    lvPages->viewport()->installEventFilter(this);

    btnSelectAll = new QPushButton(tr("Select All"), this);
    btnSelectAll->setObjectName("btnSelectAll");
    btnInvert = new QPushButton(tr("Invert Selection"), this);
    btnInvert->setObjectName("btnInvert");
    btnOK = new QPushButton(tr("OK"), this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    btnCancel = new QPushButton(tr("Cancel"), this);
    btnCancel->setObjectName("btnCancel");
    connect(btnSelectAll, &QPushButton::clicked, this, &TfrmCloseChecked::btnSelectAllClick);
    connect(btnInvert, &QPushButton::clicked, this, &TfrmCloseChecked::btnInvertClick);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSelectAll);
    buttons->addWidget(btnInvert);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSelect);
    layout->addWidget(lvPages);
    layout->addLayout(buttons);
    TranslateForm(this, false);
}

std::optional<QList<TfrmPage*>> TfrmCloseChecked::Ask(const QList<TfrmPage*>& pages, QWidget* parent)
{
    TfrmCloseChecked dialog(pages, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.checkedPages();
}

QList<TfrmPage*> TfrmCloseChecked::checkedPages() const
{
    QList<TfrmPage*> out;
    for (int i = 0; i < lvPages->count() && i < m_pages.size(); ++i)
        if (lvPages->item(i)->checkState() == Qt::Checked && m_pages.at(i) && !m_pages.at(i)->isClosed())
            out << m_pages.at(i);
    return out;
}

void TfrmCloseChecked::btnSelectAllClick()
{
    for (int i = 0; i < lvPages->count(); ++i)
        lvPages->item(i)->setCheckState(Qt::Checked);
}

void TfrmCloseChecked::btnInvertClick()
{
    for (int i = 0; i < lvPages->count(); ++i) {
        QListWidgetItem* item = lvPages->item(i);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

bool TfrmCloseChecked::eventFilter(QObject* watched, QEvent* event)
{
    // A click on the text of an item toggles it too; the box itself toggles by itself.
    if (watched == lvPages->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->position().x() > 16)
            if (QListWidgetItem* item = lvPages->itemAt(mouse->position().toPoint()))
                item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
    return QDialog::eventFilter(watched, event);
}
