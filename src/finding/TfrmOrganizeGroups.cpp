#include "finding/TfrmOrganizeGroups.h"

#include "app/HintFont.h"
#include "app/Icons.h"
#include "app/MessageTexts.h"
#include "finding/GroupsStore.h"
#include "pages/PageImages.h"
#include "platform/FileDialogs.h"
#include "platform/Prompts.h"
#include "app/FormTexts.h"
#include "app/InterfaceLanguage.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmOrganizeGroups::TfrmOrganizeGroups(const GroupsStore& store, Prompts& prompts, FileDialogs& dialogs,
                                       std::function<bool()> import, const QStringList& typedAddresses,
                                       QWidget* parent)
    : QDialog(parent), m_store(store), m_prompts(prompts), m_dialogs(dialogs), m_import(std::move(import)),
      m_groups(new QListWidget(this)), m_links(new QListWidget(this)), m_newLink(new QComboBox(this))
{
    setObjectName("TfrmOrganizeGroups");
    setWindowTitle(tr("Organize Groups"));
    setFont(HintFont());

    m_groups->setObjectName("lvGroups");
    m_groups->setProperty(kTranslateProperty, QStringLiteral("none"));
    m_groups->setEditTriggers(QAbstractItemView::EditKeyPressed);
    m_groups->installEventFilter(this);
    m_links->setObjectName("lvLinks");
    m_links->setProperty(kTranslateProperty, QStringLiteral("none"));
    m_links->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_newLink->setObjectName("edtNewLink");
    m_newLink->setProperty(kTranslateProperty, QStringLiteral("none"));
    m_newLink->setEditable(true);
    m_newLink->setInsertPolicy(QComboBox::NoInsert);
    m_newLink->addItems(typedAddresses);
    m_newLink->setCurrentIndex(-1);
    m_newLink->setEditText(QString());

    auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    m_rename = button("btnRename", tr("Rename"));
    m_deleteGroup = button("btnDeleteGroup", tr("Delete"));
    m_groupUp = button("btnGroupUp", tr("Move Up"));
    m_groupDown = button("btnGroupDown", tr("Move Down"));
    m_delete = button("btnDelete", tr("Delete"));
    m_edit = button("btnEdit", tr("Edit..."));
    m_linkUp = button("btnLinkUp", tr("Move Up"));
    m_linkDown = button("btnLinkDown", tr("Move Down"));
    m_add = button("btnAdd", tr("Add"));
    QPushButton* importButton = button("btnImport", tr("Import..."));
    QPushButton* close = button("btnClose", tr("Close"));

    connect(m_groups, &QListWidget::currentRowChanged, this, [this] {
        if (!m_filling)
            listLinks();
    });
    connect(m_groups, &QListWidget::itemChanged, this, &TfrmOrganizeGroups::groupItemChanged);
    connect(m_links, &QListWidget::currentRowChanged, this, &TfrmOrganizeGroups::updateButtons);
    connect(m_links, &QListWidget::itemDoubleClicked, this, &TfrmOrganizeGroups::btnEditClick);
    connect(m_newLink, &QComboBox::editTextChanged, this, &TfrmOrganizeGroups::updateButtons);
    connect(m_newLink->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (m_add->isEnabled())
            btnAddClick();
    });
    connect(m_rename, &QPushButton::clicked, this, &TfrmOrganizeGroups::btnRenameClick);
    connect(m_deleteGroup, &QPushButton::clicked, this, &TfrmOrganizeGroups::btnDeleteGroupClick);
    connect(m_groupUp, &QPushButton::clicked, this, [this] { moveGroup(-1); });
    connect(m_groupDown, &QPushButton::clicked, this, [this] { moveGroup(1); });
    connect(m_delete, &QPushButton::clicked, this, &TfrmOrganizeGroups::btnDeleteClick);
    connect(m_edit, &QPushButton::clicked, this, &TfrmOrganizeGroups::btnEditClick);
    connect(m_linkUp, &QPushButton::clicked, this, [this] { moveLink(-1); });
    connect(m_linkDown, &QPushButton::clicked, this, [this] { moveLink(1); });
    connect(m_add, &QPushButton::clicked, this, &TfrmOrganizeGroups::btnAddClick);
    connect(importButton, &QPushButton::clicked, this, &TfrmOrganizeGroups::btnImportClick);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* grid = new QGridLayout(this);
    auto* groupsLabel = new QLabel(tr("Groups:"), this);
    groupsLabel->setObjectName("lblGroups");
    groupsLabel->setBuddy(m_groups);
    auto* linksLabel = new QLabel(tr("Links:"), this);
    linksLabel->setObjectName("lblLinks");
    linksLabel->setBuddy(m_links);
    auto* newLinkLabel = new QLabel(tr("New Link:"), this);
    newLinkLabel->setObjectName("lblNewLink");
    newLinkLabel->setBuddy(m_newLink);
    grid->addWidget(groupsLabel, 0, 0);
    grid->addWidget(linksLabel, 0, 1);
    grid->addWidget(m_groups, 1, 0);
    grid->addWidget(m_links, 1, 1);
    auto* groupButtons = new QHBoxLayout;
    for (QPushButton* b : {m_rename, m_deleteGroup, m_groupUp, m_groupDown})
        groupButtons->addWidget(b);
    grid->addLayout(groupButtons, 2, 0);
    auto* linkButtons = new QHBoxLayout;
    for (QPushButton* b : {m_edit, m_delete, m_linkUp, m_linkDown})
        linkButtons->addWidget(b);
    grid->addLayout(linkButtons, 2, 1);
    auto* addRow = new QHBoxLayout;
    addRow->addWidget(newLinkLabel);
    addRow->addWidget(m_newLink, 1);
    addRow->addWidget(m_add);
    grid->addLayout(addRow, 3, 0, 1, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(importButton);
    bottom->addStretch(1);
    bottom->addWidget(close);
    grid->addLayout(bottom, 4, 0, 1, 2);
    resize(640, 420);
    TranslateForm(this, false);

    listGroups();
}

bool TfrmOrganizeGroups::eventFilter(QObject* watched, QEvent* event)
{
    // Entering the group list with nothing selected selects the first group.
    if (watched == m_groups && event->type() == QEvent::FocusIn && m_groups->currentRow() < 0 && m_groups->count() > 0)
        m_groups->setCurrentRow(0);
    return QDialog::eventFilter(watched, event);
}

QString TfrmOrganizeGroups::selectedGroup() const
{
    const QListWidgetItem* item = m_groups->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void TfrmOrganizeGroups::listGroups(const QString& select)
{
    m_filling = true;
    m_groups->clear();
    const QIcon icon = CommandIcon(QStringLiteral("folder"));
    int selected = -1;
    for (const QString& name : m_store.readOrEmpty().groups()) {
        auto* item = new QListWidgetItem(icon, name, m_groups);
        item->setData(Qt::UserRole, name);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        if (!select.isEmpty() && name.compare(select, Qt::CaseInsensitive) == 0)
            selected = m_groups->count() - 1;
    }
    if (selected >= 0)
        m_groups->setCurrentRow(selected);
    m_filling = false;
    listLinks();
}

void TfrmOrganizeGroups::listLinks()
{
    m_links->clear();
    const QString group = selectedGroup();
    if (!group.isEmpty()) {
        const QIcon icon(PageImage(PageImageAtRest));
        for (const GroupLink& link : m_store.readOrEmpty().listedLinks(group)) {
            auto* item = new QListWidgetItem(icon, link.name, m_links);
            item->setToolTip(link.link);
        }
    }
    updateButtons();
}

void TfrmOrganizeGroups::updateButtons()
{
    const bool group = m_groups->currentRow() >= 0;
    const int link = m_links->currentRow();
    m_rename->setEnabled(group);
    m_deleteGroup->setEnabled(group);
    m_groupUp->setEnabled(group && m_groups->currentRow() > 0);
    m_groupDown->setEnabled(group && m_groups->currentRow() < m_groups->count() - 1);
    m_newLink->setEnabled(group);
    m_add->setEnabled(group && !m_newLink->currentText().trimmed().isEmpty());
    // A group keeps at least one link here.
    m_delete->setEnabled(group && link >= 0 && m_links->count() > 1);
    m_edit->setEnabled(group && link >= 0);
    m_linkUp->setEnabled(group && link > 0);
    m_linkDown->setEnabled(group && link >= 0 && link < m_links->count() - 1);
}

void TfrmOrganizeGroups::btnRenameClick()
{
    if (QListWidgetItem* item = m_groups->currentItem())
        m_groups->editItem(item);
}

void TfrmOrganizeGroups::groupItemChanged(QListWidgetItem* item)
{
    if (m_filling || !item)
        return;
    const QString oldName = item->data(Qt::UserRole).toString();
    const QString newName = item->text();
    if (newName == oldName)
        return;
    // The list follows the file, whether the name was taken or refused.
    QMetaObject::invokeMethod(
        this,
        [this, oldName, newName] {
            m_groups->setCurrentRow(-1);
            for (int i = 0; i < m_groups->count(); ++i)
                if (m_groups->item(i)->data(Qt::UserRole).toString() == oldName)
                    m_groups->setCurrentRow(i);
            renameSelected(newName);
        },
        Qt::QueuedConnection);
}

bool TfrmOrganizeGroups::renameSelected(const QString& newName)
{
    const QString oldName = selectedGroup();
    const QString name = CleanGroupName(newName);
    if (oldName.isEmpty())
        return false;
    if (name.isEmpty() || name == oldName) {
        listGroups(oldName);
        return name == oldName;
    }
    bool taken = false;
    const bool renamed = m_store.change([&](GroupsDocument& document) {
        if (!document.hasGroup(oldName))
            return false;
        if (document.hasGroup(name) && document.spelling(name).compare(oldName, Qt::CaseInsensitive) != 0) {
            taken = true;
            return false;
        }
        return document.renameGroup(oldName, name);
    });
    if (taken)
        m_prompts.inform(this, MessageText("sGroupNameTaken")
                                   .arg(name, oldName));
    listGroups(renamed ? name : oldName);
    return renamed;
}

void TfrmOrganizeGroups::btnDeleteGroupClick()
{
    const QString group = selectedGroup();
    if (group.isEmpty() || !m_prompts.askYesNo(this, MessageText("scfmDeleteGroup")))
        return;
    m_store.change([&](GroupsDocument& document) {
        document.removeGroup(group);
        return true;
    });
    listGroups();
}

void TfrmOrganizeGroups::btnDeleteClick()
{
    const QString group = selectedGroup();
    const int row = m_links->currentRow();
    if (group.isEmpty() || row < 0 || m_links->count() < 2)
        return;
    m_store.change([&](GroupsDocument& document) {
        document.removeListedLink(group, row + 1);
        return true;
    });
    listLinks();
    // The link now at the same place is selected, or the one before it when the last went.
    m_links->setCurrentRow(qMin(row, m_links->count() - 1));
    m_links->setFocus();
}

void TfrmOrganizeGroups::btnAddClick()
{
    const QString group = selectedGroup();
    const QString text = m_newLink->currentText().trimmed();
    if (group.isEmpty() || text.isEmpty())
        return;
    const int number = int(m_links->count()) + 1;
    m_store.change([&](GroupsDocument& document) {
        if (!document.hasGroup(group))
            return false;
        return document.setLink(group, number, {text, text});
    });
    listLinks();
    m_links->setCurrentRow(m_links->count() - 1);
    m_links->scrollToBottom();
    m_links->setFocus();
}

void TfrmOrganizeGroups::btnEditClick()
{
    const QString group = selectedGroup();
    const int row = m_links->currentRow();
    if (group.isEmpty() || row < 0)
        return;
    const QList<GroupLink> listed = m_store.readOrEmpty().listedLinks(group);
    if (row >= listed.size())
        return;
    GroupLink link = listed.at(row);
    QString name = link.name;
    QString address = link.link;
    if (!m_dialogs.inputText(this, tr("Edit Link"), tr("Name:"), &name))
        return;
    if (!m_dialogs.inputText(this, tr("Edit Link"), tr("Address:"), &address))
        return;
    address = address.trimmed();
    if (address.isEmpty())
        return;
    m_store.change([&](GroupsDocument& document) { return document.setLink(group, row + 1, {name.trimmed(), address}); });
    listLinks();
    m_links->setCurrentRow(row);
}

void TfrmOrganizeGroups::moveGroup(int step)
{
    const QString group = selectedGroup();
    if (group.isEmpty())
        return;
    m_store.change([&](GroupsDocument& document) { return document.moveGroup(group, step); });
    listGroups(group);
}

void TfrmOrganizeGroups::moveLink(int step)
{
    const QString group = selectedGroup();
    const int row = m_links->currentRow();
    if (group.isEmpty() || row < 0)
        return;
    const bool moved =
        m_store.change([&](GroupsDocument& document) { return document.swapLinks(group, row + 1, row + 1 + step); });
    listLinks();
    m_links->setCurrentRow(moved ? row + step : row);
}

void TfrmOrganizeGroups::btnImportClick()
{
    m_links->clear();
    const QString keep = selectedGroup();
    if (m_import && m_import())
        listGroups(keep);
    else
        updateButtons();
}
