#include "finding/VTFavorites.h"

#include "finding/FavoritesModel.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

#include <utility>

VTFavorites::VTFavorites(FavoritesModel& model, QWidget* parent) : QTreeView(parent), m_model(model)
{
    setObjectName("VTFavorites");
    setModel(&model);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    setExpandsOnDoubleClick(false);
    setMouseTracking(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setAutoExpandDelay(700);
    setContextMenuPolicy(Qt::NoContextMenu);
    connect(this, &QTreeView::clicked, this, &VTFavorites::nodeClicked);
    connect(this, &QTreeView::expanded, this, &VTFavorites::nodeExpanding);
}

FavoriteNode* VTFavorites::focusedNode() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? m_model.nodeOf(current) : nullptr;
}

void VTFavorites::focusNode(const FavoriteNode* node)
{
    const QModelIndex at = m_model.indexOf(node);
    if (!at.isValid())
        return;
    setCurrentIndex(at);
    scrollTo(at);
}

void VTFavorites::nodeExpanding(const QModelIndex& index)
{
    FavoriteNode* node = m_model.nodeOf(index);
    if (node->kind == FavoriteNode::Kind::Folder && !node->loaded)
        m_model.list(node);
}

void VTFavorites::nodeClicked(const QModelIndex& index)
{
    if (!index.isValid() || index != currentIndex())
        return;
    if (std::exchange(m_doubleClicked, false))
        return;
    if (m_suppressClick) {
        m_suppressClick = false;
        return;
    }
    FavoriteNode* node = m_model.nodeOf(index);
    if (node->isPlaceholder())
        return;
    if (node->isFolder()) {
        if (!node->loaded)
            m_model.list(node);
        // Listing may have replaced the rows below it, never the folder's own.
        const QModelIndex at = m_model.indexOf(node);
        if (m_model.rowCount(at) > 0)
            setExpanded(at, !isExpanded(at));
        return;
    }
    emit openRequested(node);
}

void VTFavorites::keyPressEvent(QKeyEvent* event)
{
    FavoriteNode* node = focusedNode();
    if (node && state() != QAbstractItemView::EditingState) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (node->isFavorite()) {
                emit openRequested(node);
            } else if (node->isFolder()) {
                if (!node->loaded)
                    m_model.list(node);
                const QModelIndex at = m_model.indexOf(node);
                setExpanded(at, !isExpanded(at));
            }
            event->accept();
            return;
        case Qt::Key_Delete:
            if (!node->isPlaceholder())
                emit deleteRequested(node);
            event->accept();
            return;
        case Qt::Key_Menu:
            if (!node->isPlaceholder())
                emit menuRequested(node, viewport()->mapToGlobal(visualRect(currentIndex()).center()));
            event->accept();
            return;
        default:
            break;
        }
    }
    QTreeView::keyPressEvent(event);
}

void VTFavorites::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        // The right click focuses the node first; the placeholder has no menu.
        const QModelIndex at = indexAt(event->position().toPoint());
        if (at.isValid())
            setCurrentIndex(at);
        FavoriteNode* node = at.isValid() ? m_model.nodeOf(at) : nullptr;
        if (!node || !node->isPlaceholder())
            emit menuRequested(node, event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QTreeView::mouseReleaseEvent(event);
}

void VTFavorites::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click acts as one click: the drop's suppression ends, and a favorite is not
    // opened twice.
    m_suppressClick = false;
    m_doubleClicked = true;
    QTreeView::mouseDoubleClickEvent(event);
}

// ---- Drag and drop ----------------------------------------------------------------------------

void VTFavorites::startDrag(Qt::DropActions)
{
    FavoriteNode* node = focusedNode();
    if (!node || node->isPlaceholder())
        return;
    auto* mime = m_model.mimeData({currentIndex()});
    if (!mime)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    // The drop does the whole work itself; what the drag reports afterwards changes nothing.
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

bool VTFavorites::acceptsDrag(const QDropEvent* event) const
{
    // Only entries of this tree, or of another view of the same favorites, are dropped here.
    const auto* source = qobject_cast<const VTFavorites*>(event->source());
    return source && &source->m_model == &m_model && event->mimeData()->hasFormat(FavoritesModel::kMimeType);
}

void VTFavorites::dragEnterEvent(QDragEnterEvent* event)
{
    if (!acceptsDrag(event)) {
        event->ignore();
        return;
    }
    QTreeView::dragEnterEvent(event);
    event->acceptProposedAction();
}

void VTFavorites::dragMoveEvent(QDragMoveEvent* event)
{
    if (!acceptsDrag(event)) {
        event->ignore();
        return;
    }
    // The base class expands folders held over and draws the indicator.
    QTreeView::dragMoveEvent(event);
    event->setDropAction(event->modifiers() & Qt::ControlModifier ? Qt::CopyAction : Qt::MoveAction);
    event->accept();
}

FavoriteNode* VTFavorites::dropTarget(const QPoint& at, DropMode* mode) const
{
    const QModelIndex index = indexAt(at);
    if (!index.isValid())
        return nullptr;
    const QRect rect = visualRect(index);
    const int margin = std::max(2, rect.height() / 4);
    if (at.y() < rect.top() + margin)
        *mode = DropMode::Above;
    else if (at.y() >= rect.bottom() - margin)
        *mode = DropMode::Below;
    else
        *mode = DropMode::On;
    return m_model.nodeOf(index);
}

void VTFavorites::dropEvent(QDropEvent* event)
{
    if (!acceptsDrag(event)) {
        event->ignore();
        return;
    }
    const QList<quint64> ids = FavoritesModel::idsOf(event->mimeData());
    FavoriteNode* dragged = ids.isEmpty() ? nullptr : m_model.nodeById(ids.first());
    DropMode mode = DropMode::On;
    FavoriteNode* target = dropTarget(event->position().toPoint(), &mode);
    const bool copy = (event->modifiers() & Qt::ControlModifier) || event->dropAction() == Qt::CopyAction;
    event->setDropAction(copy ? Qt::CopyAction : Qt::MoveAction);
    event->accept();
    setState(QAbstractItemView::NoState);
    viewport()->update();
    if (dragged && target && dragged != target)
        emit dropRequested(dragged, target, mode, copy);
}
