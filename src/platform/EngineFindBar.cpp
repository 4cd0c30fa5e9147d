#include "platform/EngineFindBar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QWebEngineFindTextResult>
#include <QWebEnginePage>

EngineFindBar::EngineFindBar(QWebEnginePage* page, QWidget* parent) : QWidget(parent), m_page(page)
{
    setObjectName("tbtFind");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(4);

    auto* label = new QLabel(tr("Find:"), this);
    m_text = new QLineEdit(this);
    m_text->setObjectName("edtFindText");
    m_text->setClearButtonEnabled(true);
    m_text->installEventFilter(this);
    label->setBuddy(m_text);
    m_previous = new QToolButton(this);
    m_previous->setObjectName("btnFindPrevious");
    m_previous->setText(tr("&Previous"));
    m_previous->setToolTip(tr("Find the previous occurrence (Shift+Enter)"));
    m_next = new QToolButton(this);
    m_next->setObjectName("btnFindNext");
    m_next->setText(tr("&Next"));
    m_next->setToolTip(tr("Find the next occurrence (Enter)"));
    m_matchCase = new QCheckBox(tr("Match &case"), this);
    m_matchCase->setObjectName("chbFindMatchCase");
    m_result = new QLabel(this);
    m_result->setObjectName("lblFindResult");
    m_close = new QToolButton(this);
    m_close->setObjectName("btnFindClose");
    m_close->setText(QStringLiteral("\u00d7"));
    m_close->setToolTip(tr("Close the find bar (Esc)"));

    layout->addWidget(label);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_previous);
    layout->addWidget(m_next);
    layout->addWidget(m_matchCase);
    layout->addWidget(m_result);
    layout->addStretch();
    layout->addWidget(m_close);

    connect(m_text, &QLineEdit::textEdited, this, [this] { search(false); });
    connect(m_next, &QToolButton::clicked, this, &EngineFindBar::findNext);
    connect(m_previous, &QToolButton::clicked, this, &EngineFindBar::findPrevious);
    connect(m_close, &QToolButton::clicked, this, &EngineFindBar::closeBar);
    connect(m_matchCase, &QCheckBox::toggled, this, [this] {
        m_restart = true;
        search(false);
    });
    hide();
}

void EngineFindBar::open()
{
    show();
    m_text->setFocus(Qt::ShortcutFocusReason);
    m_text->selectAll();
}

void EngineFindBar::findNext()
{
    search(false);
}

void EngineFindBar::findPrevious()
{
    search(true);
}

void EngineFindBar::closeBar()
{
    m_page->findText(QString());
    m_restart = false;
    m_result->clear();
    hide();
    if (parentWidget())
        parentWidget()->setFocus(Qt::OtherFocusReason);
    emit closed();
}

QString EngineFindBar::text() const
{
    return m_text->text();
}

void EngineFindBar::setText(const QString& text)
{
    m_text->setText(text);
}

void EngineFindBar::setMatchCase(bool on)
{
    m_matchCase->setChecked(on);
}

QString EngineFindBar::resultText() const
{
    return m_result->text();
}

void EngineFindBar::search(bool backward)
{
    const QString text = m_text->text();
    if (text.isEmpty() || m_restart) {
        m_page->findText(QString());
        m_restart = false;
    }
    if (text.isEmpty()) {
        m_result->clear();
        return;
    }
    QWebEnginePage::FindFlags flags;
    if (backward)
        flags |= QWebEnginePage::FindBackward;
    if (m_matchCase->isChecked())
        flags |= QWebEnginePage::FindCaseSensitively;
    QPointer<EngineFindBar> self(this);
    m_page->findText(text, flags, [self, text](const QWebEngineFindTextResult& result) {
        // A later search or a closed bar makes this answer stale.
        if (!self || self->isHidden() || self->m_text->text() != text)
            return;
        const int matches = result.numberOfMatches();
        const int active = result.activeMatch();
        self->m_result->setText(matches > 0 ? tr("%1 of %2").arg(active).arg(matches) : tr("Not found"));
        emit self->searched(matches, active);
    });
}

bool EngineFindBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            search(key->modifiers() & Qt::ShiftModifier);
            return true;
        case Qt::Key_Escape:
            closeBar();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
