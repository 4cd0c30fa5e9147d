#include "mainwindow/FocusGuard.h"

#include "app/EnableTimer.h"
#include "finding/AddressBar.h"
#include "pages/MainWindowView.h"
#include "pages/PageManager.h"
#include "pages/TfrmPage.h"
#include "platform/Engine.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

FocusGuard::FocusGuard(const InputWindow& window, QObject* parent) : QObject(parent), m_window(window)
{
    TmrFocus = new QTimer(this);
    TmrFocus->setObjectName("TmrFocus");
    TmrFocus->setInterval(2000);
    connect(TmrFocus, &QTimer::timeout, this, [this] {
        TmrFocus->stop();
        m_focusRedirects = 0;
    });
}

void FocusGuard::InstallFocusCallback()
{
    if (m_installed)
        return;
    m_installed = true;
    connect(qApp, &QApplication::focusChanged, this, &FocusGuard::focusChanged, Qt::UniqueConnection);
    // Each page window activates itself on the same notification; the guard comes after them
    // all, so that what it turns back stays turned back.
    connect(&m_window.pages, &PageManager::pageCreated, this, [this] {
        if (!m_installed)
            return;
        disconnect(qApp, &QApplication::focusChanged, this, &FocusGuard::focusChanged);
        connect(qApp, &QApplication::focusChanged, this, &FocusGuard::focusChanged, Qt::UniqueConnection);
    });
}

void FocusGuard::RemoveFocusCallback()
{
    TmrFocus->stop();
    if (!m_installed)
        return;
    m_installed = false;
    disconnect(qApp, &QApplication::focusChanged, this, &FocusGuard::focusChanged);
    disconnect(&m_window.pages, &PageManager::pageCreated, this, nullptr);
}

void FocusGuard::forgetTurnsSoon()
{
    EnableTimer(TmrFocus);
}

void FocusGuard::focusIn(QWidget* widget, Qt::FocusReason reason)
{
    m_focusInWidget = widget;
    m_focusInReason = reason;
    // The page windows take the focus change as their activation before the guard hears of it;
    // the page the user worked in is the one active now.
    if (!m_turning)
        m_activeBefore = m_window.activePage();
}

void FocusGuard::focusOut(QObject* watched)
{
    // The box drops its selection as it loses the focus; the guard may give both back.
    QComboBox* box = m_window.address.cbAddress;
    if (watched != box && watched != box->lineEdit())
        return;
    QLineEdit* line = box->lineEdit();
    m_boxSelection = line->hasSelectedText() ? std::pair{line->selectionStart(), int(line->selectedText().size())}
                                             : std::pair{-1, 0};
}

void FocusGuard::focusChanged(QWidget* old, QWidget* now)
{
    // The focus the guard gives back is not guarded again.
    if (!now || m_turning || m_window.view.shuttingDown())
        return;
    const Qt::FocusReason reason = m_focusInWidget == now ? m_focusInReason : Qt::OtherFocusReason;
    try {
        FocusCallback(now, old, reason);
    } catch (...) {
    }
}

bool FocusGuard::FocusCallback(QWidget* gaining, QWidget* losing, Qt::FocusReason reason)
{
    // Only what the program moves is guarded; the user's own clicks and keys go where they go.
    if (reason != Qt::OtherFocusReason)
        return false;
    if (m_focusRedirects > 30)
        return false;

    const QList<TfrmPage*> pages = m_window.pages.pagesInZOrder();
    bool turned = false;
    if (m_window.view.addressTyping()) {
        // The user types an address: no page takes the focus from the address box.
        for (TfrmPage* page : pages) {
            if (!IsInside(gaining, page->WB()))
                continue;
            QComboBox* box = m_window.address.cbAddress;
            const auto [start, length] = m_boxSelection;
            m_turning = true;
            box->setFocus(Qt::OtherFocusReason);
            m_turning = false;
            if (QLineEdit* line = box->lineEdit()) {
                if (start >= 0)
                    line->setSelection(start, length);
                else if (!line->hasSelectedText())
                    line->setCursorPosition(int(line->text().size()));
            }
            turned = true;
            break;
        }
    } else if (TfrmPage* active = m_activeBefore; active && pages.contains(active) && IsInside(losing, active->WB())) {
        // A page behind cannot take the focus from the page the user works in.
        for (TfrmPage* page : pages) {
            if (page == active || !IsInside(gaining, page->WB()))
                continue;
            m_turning = true;
            active->bringToFront();
            losing->setFocus(Qt::OtherFocusReason);
            m_turning = false;
            turned = true;
            break;
        }
    }
    if (turned) {
        ++m_focusRedirects;
        EnableTimer(TmrFocus);
    }
    return turned;
}
