// A check box whose text breaks into lines where its column is narrower than the text, as a
// label with word wrap does; a click on the text ticks it as on a one-line box.
#pragma once

#include <QCheckBox>

class WrappingCheckBox : public QCheckBox {
public:
    explicit WrappingCheckBox(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    // The room beside the box for a widget `width` wide.
    int textWidth(int width) const;
    int textHeight(int width) const;
};
