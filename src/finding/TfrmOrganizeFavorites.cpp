#include "finding/TfrmOrganizeFavorites.h"

#include "finding/Favorites.h"
#include "finding/FavoritesModel.h"
#include "finding/VTFavorites.h"
#include "app/InterfaceLanguage.h"
#include "app/MessageTexts.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmOrganizeFavorites::TfrmOrganizeFavorites(Favorites& favorites, FavoriteNode* folder, QWidget* parent)
    : QDialog(parent), m_favorites(favorites)
{
    setObjectName("TfrmOrganizeFavorites");
    FavoritesModel& model = favorites.model();
    const bool links = folder && folder != model.root();
    setWindowTitle(tr("Organize Favorites"));
    m_tree = new VTFavorites(model, this);
    if (links)
        m_tree->setRootIndex(model.indexOf(folder));

    auto* text = new QLabel(tr("Drag entries to reorder them or to move them into a folder; hold Ctrl to copy."), this);
    text->setObjectName("lblHelp");
    text->setWordWrap(true);
    auto* create = new QPushButton(tr("&Create Folder"), this);
    create->setObjectName("btnCreateFolder");
    m_rename = new QPushButton(tr("&Rename"), this);
    m_rename->setObjectName("btnRename");
    m_delete = new QPushButton(tr("&Delete"), this);
    m_delete->setObjectName("btnDelete");
    m_open = new QPushButton(tr("&Open"), this);
    m_open->setObjectName("btnOpen");
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    close->button(QDialogButtonBox::Close)->setObjectName("btnClose");
    close->button(QDialogButtonBox::Close)->setText(tr("Close"));

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {create, m_rename, m_delete, m_open})
        buttons->addWidget(button);
    buttons->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addWidget(m_tree, 1);
    row->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(row, 1);
    layout->addWidget(close);

    connect(create, &QPushButton::clicked, this, [this, folder, links] {
        FavoriteNode* focused = m_tree->focusedNode();
        // In the Links part a new folder goes into the Links folder at least.
        if (links && !focused && folder)
            focused = folder->children.empty() ? nullptr : folder->children.back().get();
        if (FavoriteNode* made = m_favorites.NewFolder(focused)) {
            m_tree->focusNode(made);
            m_tree->edit(m_favorites.model().indexOf(made));
        }
    });
    connect(m_rename, &QPushButton::clicked, this, [this] {
        if (FavoriteNode* node = m_tree->focusedNode(); node && !node->isPlaceholder())
            m_tree->edit(m_tree->currentIndex());
    });
    connect(m_delete, &QPushButton::clicked, this, [this] {
        if (FavoriteNode* node = m_tree->focusedNode(); node && !node->isPlaceholder())
            m_favorites.Delete(node);
    });
    connect(m_open, &QPushButton::clicked, this, [this] {
        if (FavoriteNode* node = m_tree->focusedNode(); node && node->isFavorite())
            m_favorites.OpenFavorite(node);
    });
    connect(m_tree, &VTFavorites::openRequested, this, [this](FavoriteNode* node) { m_favorites.OpenFavorite(node); });
    connect(m_tree, &VTFavorites::deleteRequested, this, [this](FavoriteNode* node) { m_favorites.Delete(node); });
    connect(m_tree, &VTFavorites::dropRequested, this,
            [this](FavoriteNode* dragged, FavoriteNode* target, VTFavorites::DropMode mode, bool copy) {
                m_favorites.Drop(dragged, target, mode, copy);
                m_tree->suppressNextClick();
            });
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, &TfrmOrganizeFavorites::updateButtons);
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
    updateButtons();
    resize(520, 420);
    TranslateForm(this, false);
    // The Links folder's part has a title of its own.
    if (links)
        setWindowTitle(MessageText("sOrganizeLinks"));
}

void TfrmOrganizeFavorites::updateButtons()
{
    FavoriteNode* node = m_tree->focusedNode();
    const bool entry = node && !node->isPlaceholder();
    m_rename->setEnabled(entry);
    m_delete->setEnabled(entry);
    m_open->setEnabled(node && node->isFavorite());
}
