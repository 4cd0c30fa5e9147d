#include "finding/AddressBar.h"

#include "app/CommandTable.h"
#include "app/EnableTimer.h"
#include "app/FillMenu.h"
#include "app/Icons.h"
#include "finding/AddressCompletion.h"
#include "finding/TypedAddresses.h"
#include "finding/UpLevel.h"
#include "pages/PageManager.h"
#include "pages/TfrmPage.h"
#include "platform/KeywordAddIn.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QTimer>
#include <QToolButton>

#include <utility>

namespace {
// The drop-down list shows this many lines; the suggestions as many.
constexpr int kListLines = 16;
// The clipboard gives at most this much to open.
constexpr int kClipboardChars = 254;

// The edit field of the address box. Every key reaches keyPressEvent, also those the
// suggestion list passes on while it is open, which an event filter would not see.
class AddressEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    // Answers true when it took the key.
    std::function<bool(int key, Qt::KeyboardModifiers modifiers)> onKey;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (onKey && onKey(event->key(), event->modifiers())) {
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
    // A click that brings the focus into the box selects its text, so typing replaces it; a
    // drag that selects part of it keeps that part.
    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        m_selectOnRelease = event->reason() == Qt::MouseFocusReason;
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QLineEdit::mouseReleaseEvent(event);
        if (std::exchange(m_selectOnRelease, false) && !hasSelectedText())
            selectAll();
    }

private:
    bool m_selectOnRelease = false;
};

constexpr int kMinimumBoxWidth = 200;
constexpr int kFloatingBoxWidth = 380;

bool IsEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}
}  // namespace

AddressBar::AddressBar(QWidget* parent) : QToolBar(parent)
{
    setObjectName("tbtAddressBar");
    setWindowTitle(tr("Address Bar"));

    // The typing state lasts two seconds from its first key, unless the text is taken first.
    TATimer = new QTimer(this);
    TATimer->setObjectName("TATimer");
    TATimer->setInterval(2000);
    connect(TATimer, &QTimer::timeout, this, &AddressBar::endTyping);

    lblAddress = new QLabel(tr("A&ddress:"), this);
    lblAddress->setObjectName("lblAddress");
    cbAddress = new QComboBox(this);
    cbAddress->setObjectName("cbAddress");
    cbAddress->setEditable(true);
    auto* edit = new AddressEdit(cbAddress);
    cbAddress->setLineEdit(edit);
    cbAddress->setInsertPolicy(QComboBox::NoInsert);
    cbAddress->setMaxVisibleItems(kListLines);
    cbAddress->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    cbAddress->setMinimumContentsLength(20);
    // Docked, the box takes the bar's room but never less than 200 pixels; floating it is 380.
    cbAddress->setMinimumWidth(kMinimumBoxWidth);
    connect(this, &QToolBar::topLevelChanged, this, [this](bool floating) {
        if (floating) {
            cbAddress->setFixedWidth(kFloatingBoxWidth);
        } else {
            cbAddress->setMinimumWidth(kMinimumBoxWidth);
            cbAddress->setMaximumWidth(QWIDGETSIZE_MAX);
        }
    });
    lblAddress->setBuddy(cbAddress);
    bGo = new QToolButton(this);
    bGo->setObjectName("bGo");
    bGo->setText(tr("Go"));
    bGo->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    addWidget(lblAddress);
    addWidget(cbAddress);
    m_goItem = addWidget(bGo);

    m_upDir = new QMenu(this);
    m_upDir->setObjectName("mUpDir");
    // The menu is rebuilt on every keystroke: its icon is looked up once.
    m_levelIcon = CommandIcon(QStringLiteral("text-html"));
    m_go = new QMenu(this);
    m_go->setObjectName("mGo");

    // Suggestions while typing take the place of the box's own inline completion.
    m_suggestions = new QStringListModel(this);
    m_completer = new QCompleter(m_suggestions, this);
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->setMaxVisibleItems(kListLines);
    cbAddress->setCompleter(m_completer);

    edit->onKey = [this](int key, Qt::KeyboardModifiers modifiers) {
        if (!cbAddressKeyDown(key, modifiers))
            return false;
        enterPressed(modifiers);
        return true;
    };
    connect(edit, &QLineEdit::textEdited, this, &AddressBar::suggest);
    connect(cbAddress, &QComboBox::editTextChanged, this, [this] { cbAddressChange(); });
    // Only a choice in the open list opens its entry. The box would also report a text that
    // happens to equal an entry when the field loses the focus: that is no choice.
    disconnect(edit, &QLineEdit::editingFinished, cbAddress, nullptr);
    connect(cbAddress, &QComboBox::activated, this, [this](int index) { entryChosen(cbAddress->itemText(index)); });
    connect(m_completer, qOverload<const QString&>(&QCompleter::activated), this, &AddressBar::entryChosen);
}

AddressBar::~AddressBar() = default;

void AddressBar::attach(const Services& services)
{
    m_services = services;
    reloadTypedAddresses();

    CommandTable* commands = services.commands;
    if (!commands)
        return;
    commands->onExecute("actGO", [this] { actOpenAddressExecute(); });
    commands->onExecute("actOpenAddress", [this] { actOpenAddressExecute(); });
    commands->onExecute("actOpenAddressNew", [this] { actOpenAddressNewExecute(); });
    commands->onExecute("actGoFromClipboard", [this] { actGoFromClipboardExecute(); });
    commands->onExecute("actUpDir", [this] { actUpDirExecute(); });
    const auto hasText = [this](QAction& a) { a.setEnabled(!text().isEmpty()); };
    for (const char* name : {"actGO", "actOpenAddress", "actOpenAddressNew"})
        commands->onUpdate(name, hasText);
    commands->onUpdate("actGoFromClipboard",
                       [](QAction& a) { a.setEnabled(!QGuiApplication::clipboard()->text().isEmpty()); });
    commands->onUpdate("actUpDir", [this](QAction& a) {
        const bool ready = m_services.startupComplete && m_services.startupComplete();
        a.setEnabled(ready && m_services.pages && m_services.pages->pageCount() > 0 && CanGoUp(text()));
    });
    if (m_searchURL)
        commands->onExecute("actQuickSearch", [this] { actQuickSearchExecute(); });

    FillMenu(*m_go, *commands, {"actOpenAddress", "actOpenAddressNew", nullptr, "actQuickSearch", nullptr,
                                "actGoFromClipboard"});
    if (QAction* go = commands->action(QStringLiteral("actGO"))) {
        const Qt::ToolButtonStyle style = bGo->toolButtonStyle();
        bGo->setDefaultAction(go);
        bGo->setToolButtonStyle(style);
    }
    bGo->setMenu(m_go);
    bGo->setPopupMode(QToolButton::MenuButtonPopup);
}

QString AddressBar::text() const
{
    return cbAddress->currentText();
}

void AddressBar::setAddress(const QString& address)
{
    if (cbAddress->currentText() == address)
        cbAddressChange();
    else
        cbAddress->setEditText(address);
}

void AddressBar::focusForTyping()
{
    cbAddress->setFocus(Qt::ShortcutFocusReason);
    cbAddress->lineEdit()->selectAll();
}

void AddressBar::setGoButtonShown(bool shown)
{
    // A widget on a toolbar is shown and hidden through its item.
    m_goItem->setVisible(shown);
}

bool AddressBar::goButtonShown() const
{
    return m_goItem->isVisible();
}

void AddressBar::reloadTypedAddresses()
{
    m_typed = TypedAddresses(m_services.registry).load();
    showTypedList();
}

void AddressBar::showTypedList()
{
    {
        const QSignalBlocker quiet(cbAddress);
        cbAddress->clear();
        cbAddress->addItems(m_typed);
    }
    // The text becomes the newest entry, as whenever the list is loaded.
    setAddress(m_typed.isEmpty() ? QString() : m_typed.first());
}

void AddressBar::setQuickSearchURL(std::function<QString(const QString&)> searchURL)
{
    const bool first = !m_searchURL;
    m_searchURL = std::move(searchURL);
    if (first && m_searchURL && m_services.commands)
        m_services.commands->onExecute("actQuickSearch", [this] { actQuickSearchExecute(); });
}

void AddressBar::setHistorySuggestions(std::function<QStringList(const QString&)> history)
{
    m_history = std::move(history);
}

Qt::KeyboardModifiers AddressBar::held() const
{
    return m_services.pages ? m_services.pages->heldModifiers() : QGuiApplication::queryKeyboardModifiers();
}

// ---------------------------------------------------------------------------------------------
// Typing and Enter

void AddressBar::markTyping()
{
    m_typing = true;
    EnableTimer(TATimer);
}

void AddressBar::endTyping()
{
    m_typing = false;
    TATimer->stop();
}

bool AddressBar::cbAddressKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (!IsEnter(key)) {
        markTyping();
        return false;
    }
    // The modifiers are those of the Enter key itself: the state at the moment it went down.
    const QString completed = CompleteTypedAddress(text(), modifiers, [this](const QString& t) {
        return m_services.keywords ? m_services.keywords->check(t) : KeywordAddIn::Check::Absent;
    });
    setAddress(completed);
    endTyping();
    return true;
}

void AddressBar::enterPressed(Qt::KeyboardModifiers modifiers)
{
    if (m_completer->popup()->isVisible())
        m_completer->popup()->hide();
    const QString address = text();
    recordTyped(address);
    cbAddressUrlSelected(address, modifiers);
}

void AddressBar::entryChosen(const QString& entry)
{
    endTyping();
    recordTyped(entry);
    cbAddressUrlSelected(entry, held());
}

void AddressBar::recordTyped(const QString& address)
{
    m_typed = WithAddressOnTop(m_typed, address, TypedAddresses::kMaxEntries);
    TypedAddresses(m_services.registry).save(m_typed);
    showTypedList();
}

void AddressBar::suggest(const QString& typed)
{
    QStringList candidates = m_typed;
    if (m_history)
        candidates += m_history(typed);
    m_suggestions->setStringList(AddressSuggestions(typed, candidates, kListLines));
}

// ---------------------------------------------------------------------------------------------
// Opening

void AddressBar::cbAddressUrlSelected(const QString& url, Qt::KeyboardModifiers held)
{
    QString address = url;
    if (m_services.keywords)
        if (auto converted = m_services.keywords->convert(url))
            address = *converted;
    open(address, held);
}

void AddressBar::open(const QString& url, Qt::KeyboardModifiers held)
{
    PageManager* pages = m_services.pages;
    // The engine knows nothing of the home-folder shorthand of this platform's paths.
    const QString address = ExpandHomeFolder(url, QDir::homePath());
    if (!pages || address.isEmpty())
        return;
    TfrmPage* page = pages->activePage();
    const bool newAddress = m_services.newAddress && m_services.newAddress();
    if (OpensInNewPage(newAddress, page != nullptr, held))
        page = pages->CreatePage(false, true);
    if (page)
        page->NavigatePage(address);
}

void AddressBar::actOpenAddressExecute()
{
    cbAddressUrlSelected(text(), held());
}

void AddressBar::actOpenAddressNewExecute()
{
    const QString address = ExpandHomeFolder(text(), QDir::homePath());
    if (!m_services.pages || address.isEmpty())
        return;
    if (TfrmPage* page = m_services.pages->CreatePage(false, true))
        page->NavigatePage(address);
}

void AddressBar::actQuickSearchExecute()
{
    endTyping();
    if (m_searchURL)
        open(m_searchURL(text()), held());
}

void AddressBar::actGoFromClipboardExecute()
{
    open(QGuiApplication::clipboard()->text().left(kClipboardChars), held());
}

// ---------------------------------------------------------------------------------------------
// Up one level

void AddressBar::cbAddressChange()
{
    // Go and Open follow the text at once, also while the program starts.
    if (m_services.commands)
        m_services.commands->requestUpdate();
    if (!m_services.startupComplete || !m_services.startupComplete())
        return;
    m_upDir->clear();
    for (const QString& level : UpLevels(text())) {
        QString caption = level;
        QAction* item = m_upDir->addAction(m_levelIcon, caption.replace(u'&', QLatin1String("&&")));
        item->setToolTip(level);
        item->setStatusTip(level);
        connect(item, &QAction::triggered, this, [this, level] {
            if (m_services.pages)
                m_services.pages->OpenMenuItemURL(level);
        });
    }
}

void AddressBar::actUpDirExecute()
{
    PageManager* pages = m_services.pages;
    if (!pages || pages->pageCount() == 0 || !CanGoUp(text()))
        return;
    if (TfrmPage* page = pages->activePage())
        page->NavigatePage(UpOneLevel(text()));
}
