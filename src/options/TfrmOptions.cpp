/*
 * Runs the options window: a category list on the left picks one of the stacked pages on the
 * right, and the controls are loaded from and saved to the settings. The constructor builds the
 * frame and pages and fills them, while translation and the first category wait until the list
 * gets the focus. LoadOptionControls and UpdateOptionStates run as a pair, in that order, on
 * opening and after each save. The host, when there is one, supplies the running program's current
 * values and is told about changes; without it the stored settings are used alone.
 */
#include "options/TfrmOptions.h"

#include "app/FormTexts.h"
#include "app/HintFont.h"
#include "app/SettingsStore.h"
#include "app/WindowBounds.h"
#include "browsing/ProxyServersPage.h"
#include "options/OptionsHost.h"
#include "platform/Registry.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The position in this table is the row in lvOptions, the page index in dxPageControl and the
// value of StartCategory, so entries and pages must be reordered together. The macro just marks
// the texts for translation; categoryName looks them up at run time.
const char* const kCategories[] = {
    QT_TRANSLATE_NOOP("TfrmOptions", "Home Page"),
    QT_TRANSLATE_NOOP("TfrmOptions", "Browsing Options"),
    QT_TRANSLATE_NOOP("TfrmOptions", "New Window"),
    QT_TRANSLATE_NOOP("TfrmOptions", "Close Window"),
    QT_TRANSLATE_NOOP("TfrmOptions", "Mouse Buttons"),
    QT_TRANSLATE_NOOP("TfrmOptions", "Recently Opened Pages"),
    QT_TRANSLATE_NOOP("TfrmOptions", "Auto-Complete"),
    QT_TRANSLATE_NOOP("TfrmOptions", "Tray Icon"),
    QT_TRANSLATE_NOOP("TfrmOptions", "Files and Protocols"),
    QT_TRANSLATE_NOOP("TfrmOptions", "Email Client"),
    QT_TRANSLATE_NOOP("TfrmOptions", "Proxy Server"),
    QT_TRANSLATE_NOOP("TfrmOptions", "Clear Records"),
    QT_TRANSLATE_NOOP("TfrmOptions", "Search Engine"),
    QT_TRANSLATE_NOOP("TfrmOptions", "Miscellaneous"),
    QT_TRANSLATE_NOOP("TfrmOptions", "Exiting"),
};
// Catches a category added in one place alone. It checks the count, not the order.
static_assert(std::size(kCategories) == TfrmOptions::CategoryCount);

// The mail program meant by the first choice of the "Email Client" page.
constexpr const char* kDefaultMailProgram = "msimn.exe";

// Checks the button of the group numbered `id`; none for a number the group does not have.
void setChoice(QButtonGroup* group, int id)
{
    // An exclusive group refuses to uncheck its current button, so exclusivity is lifted while the
    // marks are set. For a group numbered 0 to 2, an id of 5 leaves all buttons clear.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons()) {
        // Keeps loading from running the handlers of the buttons; states that depend on a choice
        // must be refreshed by the caller.
        const QSignalBlocker block(b);
        b->setChecked(group->id(b) == id);
    }
    group->setExclusive(true);
}

// A radio group's number, written only when one is chosen.
void writeChoice(const char* key, const QButtonGroup* group)
{
    // checkedId() is -1 when no button is checked. The stored number then stays as it was, even
    // one that no button stands for.
    if (group->checkedId() >= 0)
        WriteSetting(QString::fromLatin1(key), QString::number(group->checkedId()));
}
}  // namespace

// The file names are appended to profileFolder as it stands, so it must end in a separator. They
// are built from m_services, because the parameter has been moved from by then; m_services must
// therefore be declared before both paths.
TfrmOptions::TfrmOptions(Services services, QWidget* parent)
    : QDialog(parent),
      m_services(std::move(services)),
      m_homePagesFile(m_services.profileFolder + QStringLiteral("homepages.dat")),
      m_recentsFile(m_services.profileFolder + QStringLiteral("recents.dat"))
{
    setObjectName("TfrmOptions");
    setWindowTitle(tr("Orvex Browser Options"));
    setFont(HintFont(SmallHintSize::Keep));
    createFrame();
    // The controls must exist before the steps that follow: findChild looks them up by object name
    // and passes over a name it does not find, and LoadOptionControls uses its controls without a
    // null test. A renamed control would silently lose its mark against translation.
    createPages();
    // What these controls hold is the user's (addresses, files, proxies), never a language file's.
    for (const char* name : {"edtHomePage", "edtHomepages", "lvHomePages", "edtKPSoundFile", "lvRecentPages",
                             "edtEmailProgram", "edtWebMail", "cbTypedAddress", "edtPServer", "edtPPort", "lvProxy"})
        if (QWidget* control = findChild<QWidget*>(QLatin1String(name)))
            control->setProperty(kTranslateProperty, QStringLiteral("none"));
    // Read when the list first gets the focus, so a value set between construction and showing
    // picks the page that opens.
    StartCategory = 0;
    LoadOptionControls();
    UpdateOptionStates();
}

TfrmOptions::~TfrmOptions() = default;

QString TfrmOptions::categoryName(int index)
{
    // An index outside the table gives an empty name instead of reading past its end.
    if (index < 0 || index >= CategoryCount)
        return QString();
    return tr(kCategories[index]);
}

int TfrmOptions::currentCategory() const
{
    return dxPageControl->currentIndex();
}

void TfrmOptions::createFrame()
{
    auto* grid = new QGridLayout(this);
    QFont bold = font();
    bold.setBold(true);

    auto* lblCategory = new QLabel(tr("Category:"), this);
    lblCategory->setObjectName("lblCategory");
    lblCategory->setFont(bold);
    lvOptions = new QListWidget(this);
    lvOptions->setObjectName("lvOptions");
    lvOptions->setSelectionMode(QAbstractItemView::SingleSelection);
    lvOptions->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvOptions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lblCategory->setBuddy(lvOptions);
    for (int i = 0; i < CategoryCount; ++i)
        lvOptions->addItem(categoryName(i));
    // Measured after the entries are added, as the widest one sets the width; the 40 pixels are
    // added to that.
    lvOptions->setMaximumWidth(lvOptions->sizeHintForColumn(0) + 40);
    lvOptions->installEventFilter(this);
    connect(lvOptions, &QListWidget::currentRowChanged, this, &TfrmOptions::lvOptionsSelect);

    pnlCaption = new QLabel(this);
    pnlCaption->setObjectName("pnlCaption");
    pnlCaption->setFont(bold);
    pnlCaption->setFrameShape(QFrame::StyledPanel);
    pnlCaption->setAutoFillBackground(true);
    dxPageControl = new QStackedWidget(this);
    dxPageControl->setObjectName("dxPageControl");

    btnOK = new QPushButton(tr("OK"), this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    btnCancel = new QPushButton(tr("Cancel"), this);
    btnCancel->setObjectName("btnCancel");
    // A dialog's push button otherwise becomes the default while it has the focus. Turned off here
    // and on Apply, it leaves Enter with OK.
    btnCancel->setAutoDefault(false);
    btnApply = new QPushButton(tr("Apply"), this);
    btnApply->setObjectName("btnApply");
    btnApply->setAutoDefault(false);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(true); });
    connect(btnApply, &QPushButton::clicked, this, [this] { btnOKClick(false); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnApply);

    grid->addWidget(lblCategory, 0, 0);
    grid->addWidget(lvOptions, 1, 0, 2, 1);
    grid->addWidget(pnlCaption, 0, 1, 1, 1);
    grid->addWidget(dxPageControl, 1, 1, 2, 1);
    grid->addLayout(buttons, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);
    resize(660, 500);
}

void TfrmOptions::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Skipping them keeps the window where the user moved it.
    if (!event->spontaneous()) {
        move(CentredOnStoredMonitor(size()));
        lvOptions->setFocus(Qt::OtherFocusReason);
        // The list takes the focus as the dialog shows; the first category is chosen then even
        // where the window system withholds the focus.
        categoryListFocused();
    }
}

bool TfrmOptions::eventFilter(QObject* watched, QEvent* event)
{
    // The event is not consumed, so the list still handles its focus as usual after the category
    // has been chosen.
    if (watched == lvOptions && event->type() == QEvent::FocusIn)
        categoryListFocused();
    // The null test has to come before viewport(): the filter is installed on lvOptions in
    // createFrame, ahead of createPages, and events may arrive in between.
    if (lvHomePages && (watched == lvHomePages->viewport() || watched == lvHomePages))
        return homePagesEvent(watched, event);
    return QDialog::eventFilter(watched, event);
}

void TfrmOptions::categoryListFocused()
{
    // Both the focus event and showEvent lead here. Once a row is current, later calls change
    // nothing, so the user's category survives a change of focus.
    if (lvOptions->currentRow() >= 0)
        return;
    // Translates once, and before the row is set below, because lvOptionsSelect copies the row's
    // text into the caption. In the other order the caption would keep the untranslated name.
    if (!m_translated) {
        m_translated = true;
        if (m_services.translate)
            m_services.translate(*this);
        // The proxy list's headers are the captions of the two labels as translated, colons and all.
        const auto* address = m_proxyPage->findChild<QLabel*>("lblPServer");
        const auto* port = m_proxyPage->findChild<QLabel*>("lblPPort");
        if (address && port)
            m_proxyPage->lvProxy->setHeaderLabels({address->text(), port->text()});
    }
    // Clamps the start value to the 15 categories: -3 gives row 0 and 99 gives row 14. Setting the
    // row calls lvOptionsSelect, which brings up the page.
    lvOptions->setCurrentRow(qBound(0, StartCategory, int(CategoryCount) - 1));
}

void TfrmOptions::lvOptionsSelect(int row)
{
    // The row is -1 when the list has no current entry, and item() would then return null.
    if (row < 0)
        return;
    pnlCaption->setText(QStringLiteral("  ") + lvOptions->item(row)->text());
    dxPageControl->setCurrentIndex(row);
}

// ---------------------------------------------------------------------------------------------
// Loading, states and saving

void TfrmOptions::LoadOptionControls()
{
    // May be null. Where both sources exist, the host's value is preferred to the stored one.
    OptionsHost* host = m_services.host;
    // Page 0: the engine's start page.
    QString start;
    // A missing registry and a missing value both leave the box empty.
    if (m_services.registry)
        start = m_services.registry
                    ->readString(QString::fromLatin1(RegistryKey::EngineMain), QString::fromLatin1(RegistryKey::StartPageValue))
                    .value_or(QString());
    edtHomePage->setText(start);
    for (const BoolBinding& binding : std::as_const(m_boolBindings)) {
        // Blocked so that filling a box does not run its handlers. The controls that depend on a
        // box are therefore enabled by hand, here and in UpdateOptionStates.
        const QSignalBlocker block(binding.box);
        binding.box->setChecked(ReadBool(QString::fromLatin1(binding.key)));
    }
    {
        const QSignalBlocker block(cbShowGoBtn);
        cbShowGoBtn->setChecked(host ? host->goButtonShown() : ReadBool(QStringLiteral("OButton1")));
    }
    // The start-up mode follows its box at once.
    cbHPMode->setEnabled(chbStartsWithExtraHomePage->isChecked());
    lblHPMode->setEnabled(chbStartsWithExtraHomePage->isChecked());
    const int mode = ReadInt(QStringLiteral("StartupMode"));
    // A stored number outside the list selects nothing, and SaveOptions skips an index of -1, so
    // an unknown number is kept instead of being replaced by a default.
    cbHPMode->setCurrentIndex(mode >= 0 && mode < cbHPMode->count() ? mode : -1);
    loadHomePages();

    // Page 1: the sound controls follow the main window's values on opening.
    edtKPSoundFile->setText(host ? host->popupSoundFile() : ReadSetting(QStringLiteral("KPSound")));
    soundStates(ReadBool(QStringLiteral("StopAutoPopup")), ReadBool(QStringLiteral("KPPlaySound")));

    // Pages 2 and 4.
    setChoice(m_newPage, ReadInt(QStringLiteral("DefaultNewPage")));
    // The two settings run in opposite directions: PopupForeground true is button 0, while
    // sMOpenBackG true is button 1. SaveOptions has to use the same mapping.
    setChoice(m_popupPlace, ReadBool(QStringLiteral("PopupForeground")) ? 0 : 1);
    setChoice(m_middleOpen, ReadBool(QStringLiteral("sMOpenBackG")) ? 1 : 0);

    // Page 5.
    loadRecentPages();
    // Page 8.
    loadFileGroups();

    // Page 9.
    const bool program = ReadBool(QStringLiteral("ProgramEMailClient"));
    // One setting holds either a program or a web address, and ProgramEMailClient tells which.
    // True with "msimn.exe" gives choice 0, true with another program gives choice 1 and fills its
    // box, and false gives choice 2 with the text as the web address.
    const QString client = ReadSetting(QStringLiteral("EMailClient"));
    // Both boxes are emptied first, because at most one is filled below. After Apply, text left in
    // the box of a choice not taken is gone.
    edtEmailProgram->clear();
    edtWebMail->clear();
    if (program && client == QLatin1String(kDefaultMailProgram)) {
        setChoice(m_mail, 0);
    } else if (program) {
        setChoice(m_mail, 1);
        edtEmailProgram->setText(client);
    } else {
        setChoice(m_mail, 2);
        edtWebMail->setText(client);
    }

    // Page 10.
    m_proxyPage->LoadProxyList(host ? host->currentProxy() : ReadSetting(QStringLiteral("Proxy")));
    // Page 11.
    loadTypedAddresses();

    // Page 12.
    const QString server = host ? host->searchServer() : ReadSetting(QStringLiteral("SearchServer"));
    // MatchFixedString ignores case. An unknown server falls back to the first entry, unlike the
    // language and encoding below, which are left unselected.
    const int serverIndex = cbSearchServer->findText(server, Qt::MatchFixedString);
    cbSearchServer->setCurrentIndex(serverIndex >= 0 ? serverIndex : 0);
    const int language = host ? host->searchLanguage() : ReadInt(QStringLiteral("SearchLang"));
    cbSearchLang->setCurrentIndex(language >= 0 && language < cbSearchLang->count() ? language : -1);
    const int encoding = host ? host->searchEncoding() : ReadInt(QStringLiteral("SearchEncode"));
    cbSearchEncode->setCurrentIndex(encoding >= 0 && encoding < cbSearchEncode->count() ? encoding : -1);

    // Page 14.
    setChoice(m_exit, ReadInt(QStringLiteral("ActionWhenExit")));
}

void TfrmOptions::UpdateOptionStates()
{
    btnUseCurrent->setEnabled(m_services.host && m_services.host->activeDocumentAddress().has_value());
    lvRecentPages->setEnabled(chbEnableRecentPages->isChecked());
    btnRPDelete->setEnabled(false);
    // Reads the enabled state set on the list above, so the order of these lines matters.
    btnRPDeleteAll->setEnabled(lvRecentPages->topLevelItemCount() > 0 && lvRecentPages->isEnabled());
    // setChoice blocks the buttons' signals, so the mail controls have to be brought into line
    // here after loading.
    mailStates();
    clearStates();
    for (QCheckBox* box : std::as_const(m_trayBoxes))
        box->setEnabled(chbEnableTrayIcon->isChecked());
}

// Writes all pages, not just the visible one, then tells the host and reloads the controls from
// the result. A choice that stands for nothing stored (index or id -1) is skipped and keeps its
// old setting.
void TfrmOptions::SaveOptions()
{
    OptionsHost* host = m_services.host;
    const QString proxy = m_proxyPage->chosenProxy();

    // Without a registry the start page was loaded as empty, and it is not written here either.
    if (m_services.registry)
        m_services.registry->writeString(QString::fromLatin1(RegistryKey::EngineMain),
                                         QString::fromLatin1(RegistryKey::StartPageValue), edtHomePage->text());
    for (const BoolBinding& binding : std::as_const(m_boolBindings))
        WriteBool(QString::fromLatin1(binding.key), binding.box->isChecked());
    if (cbHPMode->currentIndex() >= 0)
        WriteSetting(QStringLiteral("StartupMode"), QString::number(cbHPMode->currentIndex()));
    WriteSetting(QStringLiteral("KPSound"), edtKPSoundFile->text());
    writeChoice("DefaultNewPage", m_newPage);
    if (m_popupPlace->checkedId() >= 0)
        WriteBool(QStringLiteral("PopupForeground"), m_popupPlace->checkedId() == 0);
    if (m_middleOpen->checkedId() >= 0)
        WriteBool(QStringLiteral("sMOpenBackG"), m_middleOpen->checkedId() == 1);
    // Mirrors the cases in LoadOptionControls. A user who takes choice 1 and types msimn.exe gets
    // choice 0 after the reload below, since both are stored alike. With no button checked, both
    // settings stay as they are.
    switch (m_mail->checkedId()) {
    case 0:
        WriteBool(QStringLiteral("ProgramEMailClient"), true);
        WriteSetting(QStringLiteral("EMailClient"), QString::fromLatin1(kDefaultMailProgram));
        break;
    case 1:
        WriteBool(QStringLiteral("ProgramEMailClient"), true);
        WriteSetting(QStringLiteral("EMailClient"), edtEmailProgram->text());
        break;
    case 2:
        WriteBool(QStringLiteral("ProgramEMailClient"), false);
        WriteSetting(QStringLiteral("EMailClient"), edtWebMail->text());
        break;
    default:
        break;
    }
    WriteSetting(QStringLiteral("Proxy"), proxy);
    WriteSetting(QStringLiteral("SearchServer"), cbSearchServer->currentText());
    if (cbSearchLang->currentIndex() >= 0)
        WriteSetting(QStringLiteral("SearchLang"), QString::number(cbSearchLang->currentIndex()));
    if (cbSearchEncode->currentIndex() >= 0)
        WriteSetting(QStringLiteral("SearchEncode"), QString::number(cbSearchEncode->currentIndex()));
    // Reads the numbers back from the settings instead of the boxes, so an unselected box passes
    // on the stored number and not -1. The writes above must come first.
    if (host)
        host->applySearchParameters(ReadInt(QStringLiteral("SearchLang")), ReadInt(QStringLiteral("SearchEncode")));
    // Written apart from m_boolBindings because loading prefers the host's state for this box.
    WriteBool(QStringLiteral("OButton1"), cbShowGoBtn->isChecked());
    writeChoice("ActionWhenExit", m_exit);

    if (host)
        host->applyHideSplitter(cbHideSplitter->isChecked());
    saveFileGroups();
    // Comes after the writes above, so the host reloads the new values.
    if (host)
        host->reloadSettings();
    // Must follow the host's reload, since the proxy, search, sound and button values are read
    // back from the host when there is one. UpdateOptionStates comes next because it looks at the
    // marks and list entries loaded here.
    LoadOptionControls();
    UpdateOptionStates();
    // Last, so that the flush covers everything written during the save.
    FlushSettings();
}

// OK and Apply share this path and differ just in closeAfter. The host rebuilds after the settings
// are saved and before the dialog closes; without a host the settings are still saved.
void TfrmOptions::btnOKClick(bool closeAfter)
{
    SaveOptions();
    if (m_services.host)
        m_services.host->rebuildAfterOptions();
    if (closeAfter)
        accept();
}
