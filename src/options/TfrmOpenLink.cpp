/*
 * Builds the dialog that asks for a link and sends it to a page. The OK button, a pick from the
 * address list and Enter in the edit field all end in openLink, which reads the field, completes
 * the text, resolves shortcut files, records the result and then picks the page to navigate. The
 * two check boxes are read only at that moment. Each service is tested before use, so one that was
 * not supplied just switches off its own step, except that nothing opens without the page manager.
 */
#include "options/TfrmOpenLink.h"

#include "app/HintFont.h"
#include "app/InterfaceLanguage.h"
#include "pages/PageManager.h"
#include "pages/TfrmPage.h"
#include "platform/FileDialogs.h"
#include "platform/Shell.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

TfrmOpenLink::TfrmOpenLink(Services services, QWidget* parent) : QDialog(parent), m_services(std::move(services))
{
    setObjectName("TfrmOpenLink");
    setWindowTitle(tr("Open a Link"));
    setFont(HintFont(SmallHintSize::Keep));
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);

    lblLink = new QLabel(tr("Please type the link to be open below:"), this);
    lblLink->setObjectName("lblLink");
    cbLink = new QComboBox(this);
    cbLink->setObjectName("cbLink");
    cbLink->setEditable(true);
    cbLink->setInsertPolicy(QComboBox::NoInsert);
    cbLink->setMinimumWidth(360);
    if (m_services.typedAddresses)
        cbLink->addItems(m_services.typedAddresses());
    // Adding items to an empty combo box selects the first one, so the field is cleared to start
    // blank.
    cbLink->setEditText(QString());
    lblLink->setBuddy(cbLink);
    m_suggestions = new QStringListModel(this);
    m_completer = new QCompleter(m_suggestions, this);
    // The model is refilled for each edit with suggestions already chosen for the typed text, so
    // the completer must show them all and not filter by prefix again.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    cbLink->setCompleter(m_completer);
    cbLink->lineEdit()->installEventFilter(this);
    // textEdited fires for the user's typing only, so a path set by Browse brings up no
    // suggestions.
    connect(cbLink->lineEdit(), &QLineEdit::textEdited, this, &TfrmOpenLink::suggest);
    connect(cbLink, &QComboBox::activated, this, [this](int) { cbLinkUrlSelected(Qt::NoModifier); });

    cbNew = new QCheckBox(tr("Open in a new window"), this);
    cbNew->setObjectName("cbNew");
    cbBack = new QCheckBox(tr("Open in the background"), this);
    cbBack->setObjectName("cbBack");
    cbBack->setEnabled(false);
    connect(cbNew, &QCheckBox::clicked, this, &TfrmOpenLink::cbNewClick);

    btnOK = new QPushButton(tr("OK"), this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    btnCancel = new QPushButton(tr("Cancel"), this);
    btnCancel->setObjectName("btnCancel");
    btnBrowse = new QPushButton(tr("Browse..."), this);
    btnBrowse->setObjectName("btnBrowse");
    // The dialog closes even when openLink found nothing to open, for example with a blank field.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        btnOKClick();
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnBrowse, &QPushButton::clicked, this, &TfrmOpenLink::btnBrowseClick);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblLink);
    layout->addWidget(cbLink);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(cbNew);
    boxes->addWidget(cbBack);
    boxes->addStretch();
    layout->addLayout(boxes);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnBrowse);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    TranslateForm(this, false);
    cbLink->setFocus();
}

void TfrmOpenLink::cbNewClick()
{
    cbBack->setEnabled(cbNew->isChecked());
}

void TfrmOpenLink::btnBrowseClick()
{
    if (!m_services.dialogs)
        return;
    const QStringList chosen = m_services.dialogs->openFiles(
        this, windowTitle(), QDir::homePath(), tr("HTML Files (*.url *.htm *.html);;All Files (*)"));
    // A cancelled dialog returns an empty list and leaves the typed text alone. A chosen file only
    // fills the field; the user still has to confirm it.
    if (!chosen.isEmpty())
        cbLink->setEditText(chosen.first());
}

void TfrmOpenLink::btnOKClick()
{
    openLink(Qt::NoModifier);
}

void TfrmOpenLink::cbLinkUrlSelected(Qt::KeyboardModifiers held)
{
    openLink(held);
    accept();
}

void TfrmOpenLink::openLink(Qt::KeyboardModifiers held)
{
    const QString typed = cbLink->currentText();
    if (typed.trimmed().isEmpty() || !m_services.pages)
        return;
    QString address = m_services.complete ? m_services.complete(typed, held) : typed;
    // An Internet shortcut (the Browse dialog offers them) opens the address it holds; one that
    // cannot be read opens nothing, and the user is told why.
    if (address.endsWith(QLatin1String(".url"), Qt::CaseInsensitive) && EntryExists(address))
        address = m_services.pages->AddressOfShortcut(address);
    // Completion or a shortcut can yield an empty address; stopping here also keeps it from being
    // recorded.
    if (address.isEmpty())
        return;
    if (m_services.recordTyped)
        m_services.recordTyped(address);
    PageManager& pages = *m_services.pages;
    // With no page open there is nothing to navigate, so a new one is made even if the box is
    // clear.
    if (pages.pageCount() == 0 || cbNew->isChecked()) {
        // cbBack keeps its tick while disabled, so it counts only together with cbNew.
        const bool behind = cbNew->isChecked() && cbBack->isChecked();
        // Behind the others or in front, the page loads at once, as a link opened in the
        // background does.
        if (TfrmPage* page = pages.CreatePage(false, !behind))
            page->NavigatePage(address);
        return;
    }
    if (TfrmPage* active = pages.activePage())
        active->NavigatePage(address);
}

void TfrmOpenLink::suggest(const QString& typed)
{
    if (!m_services.suggestions || typed.trimmed().isEmpty()) {
        // Clears the suggestions left from the previous text.
        m_suggestions->setStringList({});
        return;
    }
    m_suggestions->setStringList(m_services.suggestions(typed));
}

bool TfrmOpenLink::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cbLink->lineEdit() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // While the suggestion popup is showing, Enter is left to it.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && !(m_completer->popup() && m_completer->popup()->isVisible())) {
            // The mask drops other flags, such as the keypad one: Ctrl with the keypad's Enter
            // arrives as Ctrl alone.
            cbLinkUrlSelected(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
            // Swallowing the key keeps it from also pressing the default OK button, which would
            // open the link twice.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
