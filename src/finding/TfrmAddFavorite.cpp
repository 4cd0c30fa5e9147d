#include "finding/TfrmAddFavorite.h"

#include "app/Icons.h"
#include "app/MessageTexts.h"
#include "platform/FavoritesFolder.h"
#include "platform/FileDialogs.h"
#include "app/FormTexts.h"
#include "app/InterfaceLanguage.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int kPathRole = Qt::UserRole;
constexpr int kFilledRole = Qt::UserRole + 1;
}  // namespace

TfrmAddFavorite::TfrmAddFavorite(const QString& favoritesPath, const QString& proposedName,
                                 const QString& folderPath, FileDialogs* dialogs, QWidget* parent)
    : QDialog(parent), m_root(QDir::cleanPath(favoritesPath)), m_dialogs(dialogs)
{
    setObjectName("TfrmAddFavorite");
    setWindowTitle(tr("Add Favorite"));
    m_name = new QLineEdit(proposedName, this);
    m_name->setObjectName("edtName");
    // The page's title.
    m_name->setProperty(kTranslateProperty, QStringLiteral("none"));
    m_folders = new QTreeWidget(this);
    m_folders->setObjectName("tvFolders");
    m_folders->setHeaderHidden(true);
    auto* newFolder = new QPushButton(tr("&New Folder..."), this);
    newFolder->setObjectName("btnNewFolder");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setObjectName("btnOK");
    m_ok->setText(tr("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("btnCancel");
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));

    auto* form = new QFormLayout;
    auto* nameLabel = new QLabel(tr("&Name:"), this);
    nameLabel->setObjectName("lblName");
    nameLabel->setBuddy(m_name);
    form->addRow(nameLabel, m_name);
    auto* folderLabel = new QLabel(tr("Create &in:"), this);
    folderLabel->setObjectName("lblCreateIn");
    folderLabel->setBuddy(m_folders);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(folderLabel);
    layout->addWidget(m_folders, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(newFolder);
    row->addStretch(1);
    row->addWidget(buttons);
    layout->addLayout(row);

    // The folders are listed as they are opened: a large folder tree costs nothing up front.
    QTreeWidgetItem* top = addFolderItem(nullptr, m_root, tr("Favorites"));
    fillChildren(top);
    top->setExpanded(true);
    connect(m_folders, &QTreeWidget::itemExpanded, this, &TfrmAddFavorite::fillChildren);
    selectPath(folderPath.isEmpty() ? m_root : QDir::cleanPath(folderPath));
    // The top folder's caption is the window's; the folders below it are the user's.
    TranslateForm(this, false);

    connect(m_name, &QLineEdit::textChanged, this,
            [this] { m_ok->setEnabled(!ValidFavoriteName(m_name->text()).isEmpty()); });
    m_ok->setEnabled(!ValidFavoriteName(m_name->text()).isEmpty());
    connect(newFolder, &QPushButton::clicked, this, &TfrmAddFavorite::newFolderClicked);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(420, 360);
    m_name->selectAll();
    m_name->setFocus();
}

QTreeWidgetItem* TfrmAddFavorite::addFolderItem(QTreeWidgetItem* parent, const QString& path, const QString& name)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_folders);
    item->setText(0, name);
    item->setIcon(0, CommandIcon(QStringLiteral("folder")));
    item->setData(0, kPathRole, path);
    item->setData(0, kFilledRole, false);
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return item;
}

void TfrmAddFavorite::fillChildren(QTreeWidgetItem* item)
{
    if (!item || item->data(0, kFilledRole).toBool())
        return;
    item->setData(0, kFilledRole, true);
    const QString path = item->data(0, kPathRole).toString();
    QList<FavoriteEntry> folders;
    for (const FavoriteEntry& entry : ListFavoritesFolder(path).entries)
        if (entry.folder)
            folders << entry;
    std::sort(folders.begin(), folders.end(),
              [](const FavoriteEntry& a, const FavoriteEntry& b) { return CompareFavoriteNames(a, b) < 0; });
    for (const FavoriteEntry& entry : folders)
        addFolderItem(item, path + QLatin1Char('/') + entry.fileName, entry.fileName);
    item->setChildIndicatorPolicy(folders.isEmpty() ? QTreeWidgetItem::DontShowIndicator
                                                    : QTreeWidgetItem::ShowIndicator);
}

void TfrmAddFavorite::selectPath(const QString& path)
{
    QTreeWidgetItem* item = m_folders->topLevelItem(0);
    const QString relative = QDir(m_root).relativeFilePath(path);
    if (!relative.isEmpty() && relative != QLatin1String(".") && !relative.startsWith(QLatin1String(".."))) {
        for (const QString& part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            fillChildren(item);
            QTreeWidgetItem* next = nullptr;
            for (int i = 0; i < item->childCount() && !next; ++i)
                if (item->child(i)->text(0) == part)
                    next = item->child(i);
            if (!next)
                break;
            item->setExpanded(true);
            item = next;
        }
    }
    m_folders->setCurrentItem(item);
}

QString TfrmAddFavorite::name() const
{
    return m_name->text();
}

QString TfrmAddFavorite::folderPath() const
{
    QTreeWidgetItem* item = m_folders->currentItem();
    return item ? item->data(0, kPathRole).toString() : m_root;
}

bool TfrmAddFavorite::createFolder(const QString& text)
{
    const QString name = ValidFavoriteName(text);
    if (name.isEmpty())
        return false;
    QTreeWidgetItem* parent = m_folders->currentItem() ? m_folders->currentItem() : m_folders->topLevelItem(0);
    fillChildren(parent);
    const QString parentPath = parent->data(0, kPathRole).toString();
    const QString unique = UniqueEntryName(parentPath, name, QString());
    if (!MakeFavoritesFolder(parentPath + QLatin1Char('/') + unique))
        return false;
    QTreeWidgetItem* item = addFolderItem(parent, parentPath + QLatin1Char('/') + unique, unique);
    item->setData(0, kFilledRole, true);
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
    parent->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    parent->setExpanded(true);
    m_folders->setCurrentItem(item);
    return true;
}

void TfrmAddFavorite::newFolderClicked()
{
    if (!m_dialogs)
        return;
    QString text = MessageText("sNewFolder");
    if (!m_dialogs->inputText(this, tr("New Folder"), tr("Name of the new folder:"), &text))
        return;
    createFolder(text);
}
