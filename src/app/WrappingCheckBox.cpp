#include "app/WrappingCheckBox.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>
#include <climits>

namespace {
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
}

WrappingCheckBox::WrappingCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int WrappingCheckBox::textWidth(int width) const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const int box = style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this)
                    + style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
    return std::max(1, width - box - 4);
}

int WrappingCheckBox::textHeight(int width) const
{
    return fontMetrics().boundingRect(QRect(0, 0, textWidth(width), INT_MAX / 2), kTextFlags, text()).height();
}

QSize WrappingCheckBox::sizeHint() const
{
    // On one line where there is room for it.
    return QCheckBox::sizeHint();
}

QSize WrappingCheckBox::minimumSizeHint() const
{
    // The longest word keeps a line of its own.
    int word = 0;
    for (const QString& part : text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        word = std::max(word, fontMetrics().horizontalAdvance(QString(part).remove(QLatin1Char('&'))));
    const QSize one = QCheckBox::sizeHint();
    const int width = one.width() - fontMetrics().horizontalAdvance(QString(text()).remove(QLatin1Char('&'))) + word;
    return {std::min(one.width(), width + 4), heightForWidth(width + 4)};
}

int WrappingCheckBox::heightForWidth(int width) const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const int box = style()->pixelMetric(QStyle::PM_IndicatorHeight, &option, this);
    return std::max({box, textHeight(width) + 2, QCheckBox::sizeHint().height()});
}

void WrappingCheckBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // The style draws the box; the text is drawn here, broken into lines.
    option.text.clear();
    painter.drawControl(QStyle::CE_CheckBox, option);
    option.text = caption;
    QRect area = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
    area.setWidth(textWidth(width()));
    style()->drawItemText(&painter, area, kTextFlags, option.palette, isEnabled(), caption, QPalette::WindowText);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = fontMetrics().boundingRect(area, kTextFlags, caption).adjusted(-1, 0, 1, 0) & rect();
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

bool WrappingCheckBox::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}
