#include "finding/TfrmCreateGroup.h"

#include "app/HintFont.h"
#include "app/MessageTexts.h"
#include "finding/GroupsStore.h"
#include "pages/PageImages.h"
#include "platform/Prompts.h"
#include "app/FormTexts.h"
#include "app/InterfaceLanguage.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QVBoxLayout>

TfrmCreateGroup::TfrmCreateGroup(const GroupsStore& store, Prompts& prompts, const QList<Page>& pages,
                                 QWidget* parent)
    : QDialog(parent), m_store(store), m_prompts(prompts), m_name(new QLineEdit(this)),
      m_pages(new QListWidget(this))
{
    setObjectName("TfrmCreateGroup");
    setWindowTitle(tr("Create Group"));
    setFont(HintFont());

    m_name->setObjectName("edtGName");
    // A free name made of the message sGroup and a number.
    m_name->setProperty(kTranslateProperty, QStringLiteral("none"));
    m_name->setText(m_store.readOrEmpty().freeNumberedName(MessageText("sGroup")));
    m_name->selectAll();
    auto* nameLabel = new QLabel(tr("Group Name:"), this);
    nameLabel->setObjectName("lblGName");
    nameLabel->setBuddy(m_name);

    m_pages->setObjectName("lvPages");
    m_pages->setProperty(kTranslateProperty, QStringLiteral("none"));
    const QIcon icon(PageImage(PageImageAtRest));
    for (const Page& page : pages) {
        auto* item = new QListWidgetItem(icon, page.caption, m_pages);
        item->setData(Qt::UserRole, page.address);
        item->setToolTip(page.address);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    if (m_pages->count() > 0)
        m_pages->setCurrentRow(0);
    m_pages->viewport()->installEventFilter(this);
    auto* pagesLabel = new QLabel(tr("Please check links you want to add below:"), this);
    pagesLabel->setObjectName("lblPages");
    pagesLabel->setBuddy(m_pages);

    auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* selectAll = button("btnSelectAll", tr("Select All"));
    QPushButton* invert = button("btnInvert", tr("Invert Selection"));
    QPushButton* ok = button("btnOK", tr("OK"));
    QPushButton* cancel = button("btnCancel", tr("Cancel"));
    ok->setDefault(true);
    connect(selectAll, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < m_pages->count(); ++i)
            m_pages->item(i)->setCheckState(Qt::Checked);
    });
    connect(invert, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < m_pages->count(); ++i) {
            QListWidgetItem* item = m_pages->item(i);
            item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        }
    });
    connect(ok, &QPushButton::clicked, this, &TfrmCreateGroup::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(nameLabel);
    layout->addWidget(m_name);
    layout->addWidget(pagesLabel);
    layout->addWidget(m_pages, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(selectAll);
    row->addWidget(invert);
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    resize(420, 360);
    TranslateForm(this, false);
}

bool TfrmCreateGroup::eventFilter(QObject* watched, QEvent* event)
{
    // A click on the text of an item ticks or clears its box as a click on the box does.
    if (watched == m_pages->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        if (QListWidgetItem* item = m_pages->itemAt(at); item && mouse->button() == Qt::LeftButton) {
            const QRect rect = m_pages->visualItemRect(item);
            if (at.x() - rect.left() > 16 + 2 * m_pages->style()->pixelMetric(QStyle::PM_FocusFrameHMargin)) {
                item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
                return false;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmCreateGroup::btnOKClick()
{
    QList<GroupLink> links;
    for (int i = 0; i < m_pages->count(); ++i) {
        const QListWidgetItem* item = m_pages->item(i);
        if (item->checkState() == Qt::Checked)
            links.append({item->text(), item->data(Qt::UserRole).toString()});
    }
    if (links.isEmpty()) {
        m_prompts.warn(this, MessageText("sLinkForGroup"));
        return;
    }
    const QString name = CleanGroupName(m_name->text());
    if (name.isEmpty()) {
        m_prompts.warn(this, MessageText("sGroupNameMissing"));
        m_name->setFocus();
        return;
    }
    std::optional<GroupsDocument> document = m_store.read();
    if (!document)
        return;  // told already; the file is left as it is
    if (document->hasGroup(name) && !m_prompts.askYesNo(this, MessageText("scfmGroupNameExists"))) {
        m_name->setFocus();
        return;
    }
    document->writeGroup(name, links);
    if (!m_store.write(*document))
        return;
    m_saved = name;
    accept();
}
