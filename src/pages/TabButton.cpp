#include "pages/TabButton.h"

#include "app/TextHelpers.h"
#include "pages/TabLayout.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

QString CaptionDisplayText(const QString& caption)
{
    if (!caption.contains(QLatin1Char('&')))
        return caption;
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&')) {
                shown += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        shown += caption.at(i);
    }
    return shown;
}

QString FitCaption(const QString& text, int space, const QFontMetrics& metrics)
{
    if (metrics.horizontalAdvance(text) <= space)
        return text;
    // Width grows with every character added, so the longest fitting start is found by halving
    // instead of taking characters off one at a time (titles can be very long).
    qsizetype fits = 0;
    qsizetype tooLong = text.size();
    while (tooLong - fits > 1) {
        const qsizetype mid = fits + (tooLong - fits) / 2;
        if (metrics.horizontalAdvance(text.left(mid)) <= space)
            fits = mid;
        else
            tooLong = mid;
    }
    if (fits > 0 && text.at(fits - 1).isHighSurrogate())
        --fits;
    return text.left(fits);
}

TTabButton::TTabButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    // Tabs are switched with the mouse; keyboard focus stays with the page.
    setFocusPolicy(Qt::NoFocus);
    // The right button belongs to the tab: its click opens the tab menu. Without this the
    // context-menu request the window system sends on the press travels up to the main window,
    // which answers with the toolbars menu.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setFixedHeight(TabHeight);
}

void TTabButton::setTitle(const QString& title)
{
    setText(ShortenForMenu(title, 0));
    setToolTip(title);
}

void TTabButton::setGlyph(const QPixmap& glyph)
{
    m_glyph = glyph;
    update();
}

bool TTabButton::isPressedLook() const
{
    return isEnabled() && (isDown() || isChecked());
}

QFont TTabButton::captionFont() const
{
    QFont f = font();
    f.setBold(isPressedLook());
    return f;
}

int TTabButton::textSpace() const
{
    const int s = m_glyph.isNull() ? 0 : int(m_glyph.deviceIndependentSize().width());
    const int space = s == 0 ? width() - 8 : width() - s - 12;
    return qMax(0, space);
}

QString TTabButton::visibleCaption() const
{
    const QString caption = text();
    const QFont f = captionFont();
    const int space = textSpace();
    if (space != m_fitSpace || caption != m_fitSource || f != m_fitFont) {
        m_fitSource = caption;
        m_fitFont = f;
        m_fitSpace = space;
        m_fitResult = FitCaption(CaptionDisplayText(caption), space, QFontMetrics(f, this));
    }
    return m_fitResult;
}

Qt::KeyboardModifiers TTabButton::clickModifiers() const
{
    return m_inLeftRelease ? m_releaseModifiers : QGuiApplication::keyboardModifiers();
}

QSize TTabButton::sizeHint() const
{
    return QSize(MaxTabWidth, TabHeight);
}

QSize TTabButton::minimumSizeHint() const
{
    return QSize(MinTabWidth, TabHeight);
}

void TTabButton::paintEvent(QPaintEvent*)
{
    // No background: the strip shows through.
    QPainter painter(this);
    const bool pressed = isPressedLook();
    const int offset = pressed ? 1 : 0;
    const int w = width();
    const int h = height();
    const QColor light(Qt::white);
    const QColor shadow(106, 106, 106);

    // Raised when up, sunken when down.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(pressed ? shadow : light);
    painter.drawLine(0, h - 1, 0, 0);
    painter.drawLine(0, 0, w - 1, 0);
    painter.setPen(pressed ? light : shadow);
    painter.drawLine(w - 1, 0, w - 1, h - 1);
    painter.drawLine(w - 1, h - 1, 0, h - 1);

    const QSizeF glyphSize = m_glyph.isNull() ? QSizeF() : m_glyph.deviceIndependentSize();
    const int s = int(glyphSize.width());
    const int g = int(glyphSize.height());
    const int space = textSpace();
    const QString caption = visibleCaption();

    const QFont f = captionFont();
    painter.setFont(f);
    const QFontMetrics metrics(f, this);
    const int textHeight = caption.isEmpty()
        ? 0
        : metrics.boundingRect(QRect(0, 0, space, 0), Qt::TextSingleLine, caption).height();
    const int textLeft = 4 + offset + (s > 0 ? s + 4 : 0);
    const int textTop = (h - textHeight) / 2 + offset;
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                   QPalette::ButtonText));
    painter.drawText(QRect(textLeft, textTop, space, textHeight),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);

    if (s > 0) {
        QPixmap image = m_glyph;
        if (!isEnabled()) {
            QStyleOption option;
            option.initFrom(this);
            image = style()->generatedIconPixmap(QIcon::Disabled, m_glyph, &option);
        }
        painter.drawPixmap(4 + offset, (h - g) / 2 + offset, image);
    }
}

void TTabButton::mousePressEvent(QMouseEvent* event)
{
    switch (event->button()) {
    case Qt::MiddleButton:
        m_middlePressed = true;
        event->accept();
        return;
    case Qt::RightButton:
        QAbstractButton::mousePressEvent(event);
        m_rightPressed = true;
        // Taken here, so the press never reaches the strip behind the tab.
        event->accept();
        return;
    default:
        QAbstractButton::mousePressEvent(event);
    }
}

void TTabButton::mouseReleaseEvent(QMouseEvent* event)
{
    const bool inside = rect().contains(event->position().toPoint());
    switch (event->button()) {
    case Qt::MiddleButton:
        event->accept();
        if (m_middlePressed) {
            m_middlePressed = false;
            if (inside)
                emit middleClicked();
        }
        return;
    case Qt::RightButton:
        QAbstractButton::mouseReleaseEvent(event);
        event->accept();
        if (m_rightPressed) {
            m_rightPressed = false;
            if (inside)
                emit rightClicked(event->globalPosition().toPoint());
        }
        return;
    default:
        m_releaseModifiers = event->modifiers();
        m_inLeftRelease = true;
        QAbstractButton::mouseReleaseEvent(event);
        m_inLeftRelease = false;
    }
}

void TTabButton::mouseMoveEvent(QMouseEvent* event)
{
    // The window system keeps sending a held button's moves to this tab and reports the leave
    // only after the release, so a press dragged off the tab is noticed here.
    if ((m_middlePressed || m_rightPressed) && !rect().contains(event->position().toPoint()))
        clearPressFlags();
    QAbstractButton::mouseMoveEvent(event);
}

void TTabButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && hitButton(event->position().toPoint()))
        emit doubleClicked();
    // The second press of a double click is still a press.
    QAbstractButton::mouseDoubleClickEvent(event);
}

void TTabButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    clearPressFlags();
}

void TTabButton::clearPressFlags()
{
    m_middlePressed = false;
    m_rightPressed = false;
}
