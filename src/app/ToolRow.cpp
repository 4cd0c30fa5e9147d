#include "app/ToolRow.h"

#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QToolButton>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kSpacing = 1;
constexpr int kMargin = 1;

// Lays the buttons out: one line with captions when it holds them all, else pictures and further
// lines. The sizes come from a hidden button of the same kind, so that measuring one style never
// changes what the row shows.
class ToolRowLayout : public QLayout {
public:
    explicit ToolRowLayout(QWidget* row) : QLayout(row)
    {
        m_probe = new QToolButton(row);
        m_probe->setAutoRaise(true);
        m_probe->hide();
    }
    ~ToolRowLayout() override
    {
        while (QLayoutItem* item = takeAt(0))
            delete item;
    }

    QList<QToolButton*> buttons() const
    {
        QList<QToolButton*> list;
        for (const auto& item : m_items)
            if (auto* b = qobject_cast<QToolButton*>(item->widget()))
                list << b;
        return list;
    }
    bool withCaptions() const { return m_withCaptions; }

    void addItem(QLayoutItem* item) override { m_items.emplace_back(item); }
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override
    {
        return index >= 0 && index < count() ? m_items[std::size_t(index)].get() : nullptr;
    }
    QLayoutItem* takeAt(int index) override
    {
        if (index < 0 || index >= count())
            return nullptr;
        QLayoutItem* item = m_items[std::size_t(index)].release();
        m_items.erase(m_items.begin() + index);
        return item;
    }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    QSize sizeHint() const override
    {
        // One line with every caption.
        int width = 0;
        int height = 0;
        for (QToolButton* b : shown()) {
            const QSize size = measure(b, true);
            width += size.width() + (width ? kSpacing : 0);
            height = std::max(height, size.height());
        }
        return QSize(width + 2 * kMargin, height + 2 * kMargin);
    }
    QSize minimumSize() const override
    {
        // The widest button alone on a line, with its picture only when it has one.
        int width = 0;
        int height = 0;
        for (QToolButton* b : shown()) {
            const QSize size = measure(b, false);
            width = std::max(width, size.width());
            height = std::max(height, size.height());
        }
        return QSize(width + 2 * kMargin, height + 2 * kMargin);
    }
    void setGeometry(const QRect& rect) override
    {
        QLayout::setGeometry(rect);
        arrange(rect, true);
    }

private:
    QList<QToolButton*> shown() const
    {
        QList<QToolButton*> list;
        for (QToolButton* b : buttons())
            if (!b->isHidden())
                list << b;
        return list;
    }
    static bool pictureOnly(const QToolButton* b, bool withCaptions)
    {
        return !withCaptions && !b->icon().isNull();
    }
    // The size the button takes with captions or without.
    QSize measure(QToolButton* b, bool withCaptions) const
    {
        m_probe->setFont(b->font());
        m_probe->setIconSize(b->iconSize());
        m_probe->setIcon(b->icon());
        m_probe->setText(b->text());
        m_probe->setMenu(b->menu() ? b->menu() : (b->defaultAction() ? b->defaultAction()->menu() : nullptr));
        m_probe->setPopupMode(b->popupMode());
        m_probe->setAutoRaise(b->autoRaise());
        // The menu and the mode leave the measure the button kept: a change of style drops it.
        m_probe->setToolButtonStyle(Qt::ToolButtonTextOnly);
        m_probe->setToolButtonStyle(pictureOnly(b, withCaptions) ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
        const QSize size = m_probe->sizeHint();
        // Nothing of the measured button stays on the hidden one.
        m_probe->setText(QString());
        m_probe->setIcon(QIcon());
        m_probe->setMenu(nullptr);
        return size;
    }
    // Places the buttons in the rectangle when apply is set; answers the height they take.
    int arrange(const QRect& rect, bool apply) const
    {
        const QList<QToolButton*> list = shown();
        const QRect area = rect.adjusted(kMargin, kMargin, -kMargin, -kMargin);
        const bool withCaptions = sizeHint().width() <= rect.width();
        if (apply)
            m_withCaptions = withCaptions;
        int x = area.x();
        int y = area.y();
        int lineHeight = 0;
        for (QToolButton* b : list) {
            QSize size = measure(b, withCaptions);
            size.setWidth(std::min(size.width(), std::max(area.width(), 1)));
            if (x > area.x() && x + size.width() > area.right() + 1) {
                x = area.x();
                y += lineHeight + kSpacing;
                lineHeight = 0;
            }
            if (apply) {
                b->setToolButtonStyle(pictureOnly(b, withCaptions) ? Qt::ToolButtonIconOnly
                                                                   : Qt::ToolButtonTextBesideIcon);
                b->setGeometry(QRect(QPoint(x, y), size));
            }
            x += size.width() + kSpacing;
            lineHeight = std::max(lineHeight, size.height());
        }
        return y + lineHeight - rect.y() + kMargin;
    }

    std::vector<std::unique_ptr<QLayoutItem>> m_items;
    QToolButton* m_probe;
    mutable bool m_withCaptions = true;
};

ToolRowLayout* layoutOf(const ToolRow* row)
{
    return static_cast<ToolRowLayout*>(row->layout());
}

}  // namespace

ToolRow::ToolRow(QWidget* parent) : QWidget(parent)
{
    new ToolRowLayout(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QToolButton* ToolRow::addCommand(QAction* command)
{
    auto* button = new QToolButton(this);
    button->setDefaultAction(command);
    addButton(button);
    return button;
}

void ToolRow::addButton(QToolButton* button)
{
    button->setParent(this);
    button->setAutoRaise(true);
    button->setIconSize(QSize(16, 16));
    layout()->addWidget(button);
    button->show();
}

QList<QToolButton*> ToolRow::buttons() const
{
    return layoutOf(this)->buttons();
}

bool ToolRow::showsCaptions() const
{
    return layoutOf(this)->withCaptions();
}
