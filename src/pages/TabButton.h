// One page's tab on the tab strip: a flat, checkable button with the page's image and title.
// Besides the ordinary click it reports complete middle and right clicks and double clicks.
#pragma once

#include <QAbstractButton>
#include <QFont>
#include <QPixmap>
#include <QString>

class QFontMetrics;

// The caption as it is shown: "&&" is one "&", a lone "&" marks no accelerator on a tab and is
// dropped.
QString CaptionDisplayText(const QString& caption);
// The longest start of text whose width is at most space: the text is cut at the right edge,
// with no "..." added.
QString FitCaption(const QString& text, int space, const QFontMetrics& metrics);

class TTabButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TTabButton(QWidget* parent = nullptr);

    // Caption = title with every "&" doubled; hint (tool tip) = the title itself.
    void setTitle(const QString& title);

    void setGlyph(const QPixmap& glyph);
    const QPixmap& glyph() const { return m_glyph; }

    // Down (the active page's tab, or held by the left button) and enabled.
    bool isPressedLook() const;
    // The tab's font, bold while the tab is down.
    QFont captionFont() const;
    // Width left for the caption beside the image and the borders.
    int textSpace() const;
    // The caption exactly as painted: shortened to fit textSpace().
    QString visibleCaption() const;

    // The keyboard modifiers of the left click clicked() is reporting; the current modifiers
    // when clicked() comes from anything but a mouse release.
    Qt::KeyboardModifiers clickModifiers() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void middleClicked();
    void rightClicked(QPoint globalPos);
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void clearPressFlags();

    QPixmap m_glyph;
    bool m_middlePressed = false;
    bool m_rightPressed = false;
    bool m_inLeftRelease = false;
    Qt::KeyboardModifiers m_releaseModifiers;

    // Painting measures the caption on every repaint; the fitted text is kept until the
    // caption, the font or the space changes.
    mutable QString m_fitSource;
    mutable QFont m_fitFont;
    mutable int m_fitSpace = -1;
    mutable QString m_fitResult;
};
