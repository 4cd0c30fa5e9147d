// The splitter between the side panel and the page area. Its handle carries a button that
// collapses the column and restores it to its restore width; a drag may leave the column 1 pixel
// wide (closed) or 70 pixels or more, never in between.
#pragma once

#include <QSplitter>
#include <optional>

// The column width a drag to `requested` pixels leaves: 1 at the far left (closed), the width
// itself from 70 pixels on, and nothing (the drag is refused) in between.
std::optional<int> AcceptedSideWidth(int requested);

class SideSplitter : public QSplitter {
    Q_OBJECT
public:
    static constexpr int kClosedWidth = 1;
    static constexpr int kMinimumOpenWidth = 70;

    // column: the side panel, put first; pages: the page area, which takes what is left.
    SideSplitter(QWidget* column, QWidget* pages, QWidget* parent = nullptr);

    // Collapsed: the column 1 pixel wide. Opening gives it the restore width.
    bool collapsed() const { return m_collapsed; }
    void setCollapsed(bool collapsed);
    int restoreWidth() const { return m_restoreWidth; }
    void setRestoreWidth(int width) { m_restoreWidth = width; }

    // The column and the splitter's handle appear and disappear together.
    void setShown(bool shown);
    bool shown() const;
    // The handle's left edge in the splitter (the column's width while it is shown), 0 when hidden.
    int handleLeft() const;
    int columnWidth() const;

signals:
    // A drag of the handle ended.
    void moved();
    // The handle's button collapsed or restored the column.
    void collapseToggled();

protected:
    QSplitterHandle* createHandle() override;

private:
    void dragTo(int width);

    QWidget* m_column;
    bool m_collapsed = true;
    int m_restoreWidth = 200;
};
