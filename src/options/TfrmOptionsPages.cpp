// The pages of the options dialog: their controls with their names and captions.
#include "options/TfrmOptions.h"

#include "browsing/ProxyServersPage.h"
#include "finding/SearchURL.h"
#include "options/OptionsHost.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The page is made without a parent. createPages passes it to dxPageControl->addWidget, which
// takes ownership, so a page built but not added there would have no owner. The QVBoxLayout is
// installed here, before any control exists, because check, choice and layoutOf all need it in
// place.
QWidget* newPage(const char* name)
{
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    return page;
}

// The cast is unchecked, so this holds only for widgets made by newPage. A page given another
// layout class, or none, would lead to undefined behaviour at the first addWidget.
QVBoxLayout* layoutOf(QWidget* page)
{
    return static_cast<QVBoxLayout*>(page->layout());
}

// The hosts of the search service the "Search Engine" page offers.
const char* const kSearchServers[] = {
    "www.google.com",    "www.google.co.uk", "www.google.ca",    "www.google.com.au", "www.google.de",
    "www.google.fr",     "www.google.it",    "www.google.es",    "www.google.nl",     "www.google.co.jp",
    "www.google.co.kr",  "www.google.com.hk", "www.google.com.tw", "www.google.co.in",  "www.google.com.br",
    "www.google.ru",
};
}  // namespace

// The box goes to the end of the page's layout at once, so the order of calls is the order on
// screen. With a key the box is also recorded in m_boolBindings under that key. With a null key,
// as for the file types and cbShowGoBtn, no binding is made and the box's state has to travel
// another way.
QCheckBox* TfrmOptions::check(QWidget* page, const char* name, const QString& caption, const char* key)
{
    auto* box = new QCheckBox(caption, page);
    box->setObjectName(QString::fromLatin1(name));
    layoutOf(page)->addWidget(box);
    if (key)
        m_boolBindings.append({box, key});
    return box;
}

// Ids follow the list from 0, so the new-window choices become chbNBlank 0, chbNCurrent 1 and
// chbNHomePage 2; reordering a list changes what each id means. The group belongs to the page and
// makes its buttons exclusive among themselves. Without it, radio buttons with the same parent
// exclude each other, and the two choices on the tsNewWindow page would act as one.
QButtonGroup* TfrmOptions::choice(QWidget* page, std::initializer_list<std::pair<const char*, QString>> buttons)
{
    auto* group = new QButtonGroup(page);
    int id = 0;
    for (const auto& [name, caption] : buttons) {
        auto* radio = new QRadioButton(caption, page);
        radio->setObjectName(QString::fromLatin1(name));
        // The id is given explicitly because a button group otherwise hands out negative ids,
        // which could not serve as a position in the list.
        group->addButton(radio, id++);
        layoutOf(page)->addWidget(radio);
    }
    return group;
}

// Unlike check, this does not place the button: the caller adds it to a layout, mostly to a row
// shared with other controls.
QPushButton* TfrmOptions::button(QWidget* page, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, page);
    b->setObjectName(QString::fromLatin1(name));
    // A push button in a dialog is auto-default unless told otherwise, so Enter in a line edit
    // could click it. That would interfere with edtHomepages, where Enter adds an entry.
    b->setAutoDefault(false);
    return b;
}

// The caller places the label. Wrapping lets long captions break over several lines instead of
// forcing the dialog wider; lblHPMode turns it off again because it shares a row with its combo
// box.
QLabel* TfrmOptions::label(QWidget* page, const char* name, const QString& caption)
{
    auto* l = new QLabel(caption, page);
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(true);
    return l;
}

// The position in the list is the page's index if dxPageControl starts empty: home page 0,
// browsing 1, up to the exit page at 14. A new page in the middle shifts the indexes of those
// after it. dxPageControl and m_services must be set before this runs, since createProxyPage
// dereferences m_services.prompts.
void TfrmOptions::createPages()
{
    // A braced list is evaluated from left to right, so the pages are all built, in this order,
    // before the first one is added. m_boolBindings therefore fills in the same order.
    for (QWidget* page : {createHomePage(), createBrowsingPage(), createNewWindowPage(), createCloseWindowPage(),
                          createMousePage(), createRecentPage(), createAutoCompletePage(), createTrayPage(),
                          createFilesPage(), createMailPage(), createProxyPage(), createClearPage(),
                          createSearchPage(), createMiscPage(), createExitPage()}) {
        // The stretch comes last and takes up spare height, so the controls stay at the top.
        // Because check and choice append to the layout, a control added after this point would
        // land below the gap. On pages with a stretching list or proxy page, the two share the
        // spare height.
        layoutOf(page)->addStretch(1);
        dxPageControl->addWidget(page);
    }
}

// Two fields have nearly the same name: edtHomePage holds the single home page, while edtHomepages
// is the entry field for the list of extra pages in lvHomePages. The buttons for the list start
// disabled and are then driven by the signals connected below.
QWidget* TfrmOptions::createHomePage()
{
    QWidget* page = newPage("tsHomePage");
    QVBoxLayout* v = layoutOf(page);
    QLabel* lblHomePage = label(page, "lblHomePage", tr("Please enter which page to use for your home page:"));
    v->addWidget(lblHomePage);
    edtHomePage = new QLineEdit(page);
    edtHomePage->setObjectName("edtHomePage");
    lblHomePage->setBuddy(edtHomePage);
    v->addWidget(edtHomePage);
    auto* row = new QHBoxLayout;
    btnUseCurrent = button(page, "btnUseCurrent", tr("Use Current"));
    QPushButton* btnUseBlank = button(page, "btnUseBlank", tr("Use Blank"));
    row->addStretch(1);
    row->addWidget(btnUseCurrent);
    row->addWidget(btnUseBlank);
    v->addLayout(row);
    connect(btnUseCurrent, &QPushButton::clicked, this, &TfrmOptions::btnUseCurrentClick);
    // This only fills in the field; nothing is stored by the click itself.
    connect(btnUseBlank, &QPushButton::clicked, this, [this] { edtHomePage->setText(QStringLiteral("about:blank")); });
    check(page, "chbStartsWithHomePage", tr("Open Home page when Orvex Browser Starts."), "StartsWithHomePage");

    QLabel* lblHomepages = label(page, "lblHomepages", tr("Please enter extra startup pages below:"));
    v->addWidget(lblHomepages);
    auto* add = new QHBoxLayout;
    edtHomepages = new QLineEdit(page);
    edtHomepages->setObjectName("edtHomepages");
    lblHomepages->setBuddy(edtHomepages);
    btnHPAdd = button(page, "btnHPAdd", tr("Add"));
    // The field starts empty and textChanged fires only on a change, so the matching disabled
    // state has to be set by hand.
    btnHPAdd->setEnabled(false);
    add->addWidget(edtHomepages, 1);
    add->addWidget(btnHPAdd);
    v->addLayout(add);
    lvHomePages = new QListWidget(page);
    lvHomePages->setObjectName("lvHomePages");
    lvHomePages->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvHomePages->setDragEnabled(true);
    lvHomePages->setAcceptDrops(true);
    lvHomePages->setDragDropMode(QAbstractItemView::DragDrop);
    // With the default action left alone, dragging a row inside the list would copy it and leave
    // the old one behind. Moving makes the drag a reordering.
    lvHomePages->setDefaultDropAction(Qt::MoveAction);
    // An item view receives mouse and drop events on its viewport but key events on the view
    // itself, so the dialog's event filter is installed on both. With only one of them it would
    // miss half of the input.
    lvHomePages->viewport()->installEventFilter(this);
    lvHomePages->installEventFilter(this);
    v->addWidget(lvHomePages, 1);
    auto* del = new QHBoxLayout;
    btnHPDelete = button(page, "btnHPDelete", tr("Delete"));
    btnHPDeleteAll = button(page, "btnHPDeleteAll", tr("Delete All"));
    btnHPDelete->setEnabled(false);
    btnHPDeleteAll->setEnabled(false);
    del->addStretch(1);
    del->addWidget(btnHPDelete);
    del->addWidget(btnHPDeleteAll);
    v->addLayout(del);
    // Typing the first character enables Add and clearing the field disables it again. The text is
    // not trimmed here, so a single space counts as content.
    connect(edtHomepages, &QLineEdit::textChanged, this,
            [this](const QString& text) { btnHPAdd->setEnabled(!text.isEmpty()); });
    // Enter calls the slot directly and does not look at the button's state, so btnHPAddClick can
    // run with an empty field even while btnHPAdd is disabled.
    connect(edtHomepages, &QLineEdit::returnPressed, this, &TfrmOptions::btnHPAddClick);
    connect(btnHPAdd, &QPushButton::clicked, this, &TfrmOptions::btnHPAddClick);
    connect(btnHPDelete, &QPushButton::clicked, this, &TfrmOptions::btnHPDeleteClick);
    connect(btnHPDeleteAll, &QPushButton::clicked, this, &TfrmOptions::btnHPDeleteAllClick);
    connect(lvHomePages, &QListWidget::itemSelectionChanged, this, &TfrmOptions::homePagesChanged);

    chbStartsWithExtraHomePage = check(page, "chbStartsWithExtraHomePage",
                                       tr("Open Extra Home pages when Orvex Browser Starts."), "StartsWithExtraHomePage");
    auto* mode = new QHBoxLayout;
    lblHPMode = label(page, "lblHPMode", tr("Startup Mode:"));
    lblHPMode->setWordWrap(false);
    cbHPMode = new QComboBox(page);
    cbHPMode->setObjectName("cbHPMode");
    // The row indexes are 0 for Maximize All, 1 for Tile Horizontally, 2 for Tile Vertically and 3
    // for Cascade. Code that works with the index relies on this order.
    cbHPMode->addItems({tr("Maximize All"), tr("Tile Horizontally"), tr("Tile Vertically"), tr("Cascade")});
    lblHPMode->setBuddy(cbHPMode);
    mode->addWidget(lblHPMode);
    mode->addWidget(cbHPMode, 1);
    v->addLayout(mode);
    // toggled also fires when code calls setChecked, so loading a setting can update the combo box
    // too. It fires only on a real change, though: setting an unchecked box to unchecked leaves
    // the combo box and its label as they were.
    connect(chbStartsWithExtraHomePage, &QCheckBox::toggled, this, [this](bool on) {
        cbHPMode->setEnabled(on);
        lblHPMode->setEnabled(on);
    });
    return page;
}

// The pop-up box and the sound box together decide the state of the sound controls, so a click on
// either one passes both values to soundStates.
QWidget* TfrmOptions::createBrowsingPage()
{
    QWidget* page = newPage("tsBrowsing");
    QVBoxLayout* v = layoutOf(page);
    chbStopAutoPopup = check(page, "chbStopAutoPopup", tr("Block unwanted pop-up pages"), "StopAutoPopup");
    cbKPPlaySound = check(page, "cbKPPlaySound", tr("Play the following sound file when blocking"), "KPPlaySound");
    auto* sound = new QHBoxLayout;
    edtKPSoundFile = new QLineEdit(page);
    edtKPSoundFile->setObjectName("edtKPSoundFile");
    btnKPBrowse = button(page, "btnKPBrowse", tr("..."));
    btnKPBrowse->setToolTip(tr("Browse..."));
    btnKPPlay = button(page, "btnKPPlay", tr("Play"));
    btnKPPlay->setToolTip(tr("Play the sound"));
    sound->addWidget(edtKPSoundFile, 1);
    sound->addWidget(btnKPBrowse);
    sound->addWidget(btnKPPlay);
    v->addLayout(sound);
    // clicked reports only user clicks, not setChecked. Code that fills in these two boxes has to
    // call soundStates itself to bring the sound row into line.
    connect(chbStopAutoPopup, &QCheckBox::clicked, this, [this] { soundStates(chbStopAutoPopup->isChecked(), cbKPPlaySound->isChecked()); });
    connect(cbKPPlaySound, &QCheckBox::clicked, this, [this] { soundStates(chbStopAutoPopup->isChecked(), cbKPPlaySound->isChecked()); });
    connect(btnKPBrowse, &QPushButton::clicked, this, &TfrmOptions::btnKPBrowseClick);
    connect(btnKPPlay, &QPushButton::clicked, this, [this] {
        // Without a host the Play button does nothing. With one it plays the file named in the
        // field at that moment, so a sound can be tried before the options are saved.
        if (m_services.host)
            m_services.host->playPopupSound(edtKPSoundFile->text());
    });
    // Each call places its box on the page and returns it, so the order here is both the order on
    // screen and the index in m_contentBoxes, from pictures at 0 to Flash at 6.
    m_contentBoxes = {
        check(page, "chbShowPictures", tr("Allow pictures"), "ShowPictures"),
        check(page, "chbPlayVideos", tr("Allow videos"), "PlayVideos"),
        check(page, "chbPlaySounds", tr("Allow sounds"), "PlaySounds"),
        check(page, "chbEnableActiveX", tr("Enable ActiveX"), "EnableActiveX"),
        check(page, "chbEnableScripts", tr("Enable scripts"), "EnableScripts"),
        check(page, "chbEnableJavaApplets", tr("Enable Java Applets"), "EnableJavaApplets"),
        check(page, "chbAllowFlash", tr("Allow Flash animations"), "AllowFlash"),
    };
    QPushButton* btnBDefault = button(page, "btnBDefault", tr("Reset to Default"));
    auto* reset = new QHBoxLayout;
    reset->addStretch(1);
    reset->addWidget(btnBDefault);
    v->addLayout(reset);
    connect(btnBDefault, &QPushButton::clicked, this, &TfrmOptions::btnBDefaultClick);
    return page;
}

// The page holds two independent radio choices with key-bound check boxes between them. The labels
// are added between the calls because check and choice append straight to the page.
QWidget* TfrmOptions::createNewWindowPage()
{
    QWidget* page = newPage("tsNewWindow");
    QVBoxLayout* v = layoutOf(page);
    v->addWidget(label(page, "lblNewDefault",
                       tr("Please specify the default action for [New] button and press [CTRL+N] shortcut:")));
    m_newPage = choice(page, {{"chbNBlank", tr("Open a new blank page.")},
                              {"chbNCurrent", tr("Open the current page in a new window.")},
                              {"chbNHomePage", tr("Open home page in a new window.")}});
    v->addWidget(label(page, "lblNewAlways", tr("Always create a new window for:")));
    check(page, "chbNewFavorite", tr("Favorites"), "NewFavorite");
    check(page, "chbNewHistory", tr("History"), "NewHistory");
    check(page, "chbNewAddress", tr("Address Box"), "NewAddress");
    check(page, "chbNewSearch", tr("Search Result"), "NewSearch");
    v->addWidget(label(page, "lblNewPlace", tr("Always create new browsing window in the:")));
    // Id 0 is the foreground and id 1 the background. Being a group of its own, it leaves the
    // selection in m_newPage alone.
    m_popupPlace = choice(page, {{"chbPopupForegound", tr("Foreground ")}, {"chbPopupBackgound", tr("Background")}});
    return page;
}

// No control is kept in a member here. Both boxes are reached through the entries that check adds
// to m_boolBindings.
QWidget* TfrmOptions::createCloseWindowPage()
{
    QWidget* page = newPage("tsCloseWindow");
    layoutOf(page)->addWidget(label(page, "lblClose", tr("Please specify additional actions for closing a window:")));
    check(page, "chbMClickClose", tr("Enable middle mouse button click the tab-button to close a window."), "MClickClose");
    check(page, "chbLDbClickClose", tr("Enable left mouse button double click the tab-button to close a window."),
          "LDbClickClose");
    return page;
}

QWidget* TfrmOptions::createMousePage()
{
    QWidget* page = newPage("tsMouse");
    check(page, "cbEnableMOpen", tr("Enable middle mouse button click to open a link in the web page"), "EnableMOpen");
    // Id 0 opens in the foreground and id 1 in the background. Nothing here ties these buttons to
    // cbEnableMOpen, so they can be changed while that box is off.
    m_middleOpen = choice(page, {{"cbMOFore", tr("In the foreground ")}, {"cbMOBack", tr("In the background")}});
    check(page, "cbBFGestures", tr("Enable mouse backward/forward gestures:"), "EnableBFGestures");
    layoutOf(page)->addWidget(label(page, "lblBFGestures",
                                    tr("Hold the right button then click the left button, the active page will navigate "
                                       "backward one step. Hold the left button then click the right button, the "
                                       "active page will navigate forward one step.")));
    return page;
}

// The tree serves as a plain one-column list: the header and the root decoration are switched off.
// It is left empty here and filled by other code.
QWidget* TfrmOptions::createRecentPage()
{
    QWidget* page = newPage("tsRecent");
    QVBoxLayout* v = layoutOf(page);
    chbEnableRecentPages = check(page, "chbEnableRecentPages", tr("Enable Recently Opened Page List."), "EnableRecentPages");
    lvRecentPages = new QTreeWidget(page);
    lvRecentPages->setObjectName("lvRecentPages");
    lvRecentPages->setColumnCount(1);
    lvRecentPages->setHeaderHidden(true);
    lvRecentPages->setRootIsDecorated(false);
    lvRecentPages->setSelectionMode(QAbstractItemView::ExtendedSelection);
    v->addWidget(lvRecentPages, 1);
    auto* row = new QHBoxLayout;
    btnRPDelete = button(page, "btnRPDelete", tr("Delete"));
    btnRPDeleteAll = button(page, "btnRPDeleteAll", tr("Delete All"));
    row->addStretch(1);
    row->addWidget(btnRPDelete);
    row->addWidget(btnRPDeleteAll);
    v->addLayout(row);
    // The enabling box and the selection both lead to recentPagesChanged, so the dependent state
    // is worked out in one place whichever of them changes. toggled covers changes made by code as
    // well as by the user.
    connect(chbEnableRecentPages, &QCheckBox::toggled, this, &TfrmOptions::recentPagesChanged);
    connect(lvRecentPages, &QTreeWidget::itemSelectionChanged, this, &TfrmOptions::recentPagesChanged);
    connect(btnRPDelete, &QPushButton::clicked, this, &TfrmOptions::btnRPDeleteClick);
    connect(btnRPDeleteAll, &QPushButton::clicked, this, &TfrmOptions::btnRPDeleteAllClick);
    return page;
}

// The clear button sits directly in the vertical layout, without a row and stretch as on other
// pages, so it may take the full width its long caption needs.
QWidget* TfrmOptions::createAutoCompletePage()
{
    QWidget* page = newPage("tsAutoComplete");
    QVBoxLayout* v = layoutOf(page);
    v->addWidget(label(page, "lblAutoComplete", tr("Auto-Complete lists possible matches from entries you've typed before.")));
    check(page, "chbWebPageAutoComplete", tr("Enable Auto-Complete for web pages."), "WebPageAutoComplete");
    btnClearPassword = button(page, "btnClearPassword", tr("Clear Auto-Complete passwords for web pages"));
    v->addWidget(btnClearPassword);
    connect(btnClearPassword, &QPushButton::clicked, this, &TfrmOptions::btnClearPasswordClick);
    return page;
}

QWidget* TfrmOptions::createTrayPage()
{
    QWidget* page = newPage("tsTrayIcon");
    chbEnableTrayIcon = check(page, "chbEnableTrayIcon", tr("Enable Tray Icon."), "EnableTrayIcon");
    // Only the boxes that depend on the tray icon are collected; chbEnableTrayIcon stays outside
    // the list, so code that enables or disables m_trayBoxes as a group cannot lock the user out
    // of the main switch.
    m_trayBoxes = {
        check(page, "chbMinimizeToTray", tr("Minimize to system tray, when click [Minimize] button."), "MinimizeToTray"),
        check(page, "chbCloseToTray", tr("Minimize to system tray, when click [Close] button."), "CloseToTray"),
        check(page, "chbShowInTaskBar", tr("Show Orvex Browser in Taskbar (need to restart Orvex Browser)."),
              "ShowInTaskBar"),
    };
    // As clicked ignores setChecked, UpdateOptionStates must also be called after the boxes are
    // filled in by code.
    connect(chbEnableTrayIcon, &QCheckBox::clicked, this, &TfrmOptions::UpdateOptionStates);
    return page;
}

// These six boxes have no settings key, so m_boolBindings does not cover them; they are reached
// through m_fileBoxes. chbCheckDefault at the bottom is an ordinary bound option.
QWidget* TfrmOptions::createFilesPage()
{
    QWidget* page = newPage("tsFiles");
    QVBoxLayout* v = layoutOf(page);
    v->addWidget(label(page, "lblFileTypes", tr("Use Orvex Browser to open the following file types:")));
    // The first three boxes are held in locals because the screen order differs from the order in
    // m_fileBoxes: *.htm is shown first but has index 1, while *.mht has index 0. The protocols
    // then follow as 3 for http, 4 for https and 5 for ftp.
    QCheckBox* htm = check(page, "chbOpenHTM", tr("*.htm; *.html"));
    QCheckBox* mht = check(page, "chbOpenMHTM", tr("*.mht; *.mhtml"));
    QCheckBox* url = check(page, "chbOpenURL", tr("*.url"));
    v->addWidget(label(page, "lblProtocols", tr("Use Orvex Browser to handle the following protocols:")));
    // By WebFileGroup.
    m_fileBoxes = {mht, htm, url, check(page, "chbOpenHTTP", tr("http://")), check(page, "chbOpenHTTPS", tr("https://")),
                   check(page, "chbOpenFTP", tr("ftp://"))};
    btnSetDefaultBrowser = button(page, "btnSetDefaultBrowser", tr("Set Orvex Browser as the default web browser"));
    v->addWidget(btnSetDefaultBrowser);
    connect(btnSetDefaultBrowser, &QPushButton::clicked, this, &TfrmOptions::btnSetDefaultBrowserClick);
    check(page, "chbCheckDefault", tr("Orvex Browser should check to see whether it is the default web browser."),
          "CheckDefault");
    return page;
}

// The radio buttons are split around the program row, so that each field stands under the button
// it belongs to.
QWidget* TfrmOptions::createMailPage()
{
    QWidget* page = newPage("tsEmail");
    QVBoxLayout* v = layoutOf(page);
    v->addWidget(label(page, "lblEmail", tr("Please specify the email client:")));
    m_mail = choice(page, {{"chbOExpress", tr("Outlook Express")}, {"chbEMailProgram", tr("Other Program:")}});
    auto* program = new QHBoxLayout;
    edtEmailProgram = new QLineEdit(page);
    edtEmailProgram->setObjectName("edtEmailProgram");
    btnEMailProgram = button(page, "btnEMailProgram", tr("Browse"));
    program->addWidget(edtEmailProgram, 1);
    program->addWidget(btnEMailProgram);
    v->addLayout(program);
    auto* web = new QRadioButton(tr("Web Mail:"), page);
    web->setObjectName("chbWebMail");
    // choice would place a third button right below the other two, above the program row, so this
    // one is made by hand. Its id 2 continues the 0 and 1 given out by choice, and joining m_mail
    // keeps all three exclusive.
    m_mail->addButton(web, 2);
    v->addWidget(web);
    edtWebMail = new QLineEdit(page);
    edtWebMail->setObjectName("edtWebMail");
    v->addWidget(edtWebMail);
    // idClicked passes the id of the clicked button and stays silent when code checks a button, so
    // mailStates has to be called separately after loading.
    connect(m_mail, &QButtonGroup::idClicked, this, &TfrmOptions::mailStates);
    connect(btnEMailProgram, &QPushButton::clicked, this, &TfrmOptions::btnEMailProgramClick);
    return page;
}

QWidget* TfrmOptions::createProxyPage()
{
    QWidget* page = newPage("tsProxyServer");
    // prompts is dereferenced and must not be null, whereas dialogs is handed on as it is. The
    // file name is appended without a separator, so profileFolder must end in one: "p/" gives
    // "p/proxies.dat", but "p" would give "pproxies.dat".
    m_proxyPage = new ProxyServersPage(*m_services.prompts, m_services.dialogs,
                                       m_services.profileFolder + QStringLiteral("proxies.dat"), page);
    layoutOf(page)->addWidget(m_proxyPage, 1);
    return page;
}

// The upper part clears whole kinds of records, the lower part deletes one typed address. The
// cookies box is bound to the key ClearCoockies, spelled that way; another spelling would be a
// different key.
QWidget* TfrmOptions::createClearPage()
{
    QWidget* page = newPage("tsClearRecords");
    QVBoxLayout* v = layoutOf(page);
    // By RecordKind.
    m_clearBoxes = {
        check(page, "chbClearAddress", tr("Typed Addresses"), "ClearAddress"),
        check(page, "chbClearRecent", tr("Recent Pages"), "ClearRecent"),
        check(page, "chbClearPasswords", tr("Auto-Complete Passwords"), "ClearPasswords"),
        check(page, "chbClearCookies", tr("Cookies"), "ClearCoockies"),
        check(page, "chbClearHistory", tr("History of Visited Web Pages"), "ClearHistory"),
        check(page, "chbClearTemp", tr("Temporary Internet Files"), "ClearTemp"),
        check(page, "chbClearSearchKeywords", tr("Search Keywords"), "ClearSearchKeywords"),
    };
    // A click on any of the seven boxes runs clearStates. chbAlwaysClearWhenExit is created after
    // the loop and is not in m_clearBoxes, so it does not count as a kind of record.
    for (QCheckBox* box : m_clearBoxes)
        connect(box, &QCheckBox::clicked, this, &TfrmOptions::clearStates);
    chbAlwaysClearWhenExit = check(page, "chbAlwaysClearWhenExit", tr("Automatically clear checked item(s) every time exit Orvex Browser."),
                                   "AlwaysClearWhenExit");
    btnClearChecked = button(page, "btnClearChecked", tr("Clear Checked Item(s)"));
    v->addWidget(btnClearChecked);
    connect(btnClearChecked, &QPushButton::clicked, this, &TfrmOptions::btnClearCheckedClick);
    QLabel* lblTyped = label(page, "lblTypedAddress", tr("Please choose the typed address you want to delete:"));
    v->addWidget(lblTyped);
    auto* typed = new QHBoxLayout;
    // The combo box starts empty; the typed addresses are filled in by other code.
    cbTypedAddress = new QComboBox(page);
    cbTypedAddress->setObjectName("cbTypedAddress");
    lblTyped->setBuddy(cbTypedAddress);
    btnAddressDelete = button(page, "btnAddressDelete", tr("&Delete"));
    typed->addWidget(cbTypedAddress, 1);
    typed->addWidget(btnAddressDelete);
    v->addLayout(typed);
    connect(btnAddressDelete, &QPushButton::clicked, this, &TfrmOptions::btnAddressDeleteClick);
    return page;
}

QWidget* TfrmOptions::createSearchPage()
{
    QWidget* page = newPage("tsSearch");
    QVBoxLayout* v = layoutOf(page);
    // Adds a label with its combo box below it and links the two as buddies. It captures the page
    // and layout by reference, which is fine as it is used only within this method.
    auto combo = [&](const char* labelName, const QString& caption, const char* name) {
        QLabel* l = label(page, labelName, caption);
        v->addWidget(l);
        auto* box = new QComboBox(page);
        box->setObjectName(QString::fromLatin1(name));
        l->setBuddy(box);
        v->addWidget(box);
        return box;
    };
    cbSearchServer = combo("lblSearchServer", tr("Please choose the server you would like to use for search:"), "cbSearchServer");
    // Row n is entry n of kSearchServers, and the row's text is the host itself.
    for (const char* host : kSearchServers)
        cbSearchServer->addItem(QString::fromLatin1(host));
    cbSearchLang = combo("lblSearchLang", tr("Display search results in the following language:"), "cbSearchLang");
    // The rows follow the table, so a row index can be used to find the entry again; sorting or
    // filtering the combo box would break that. The names are shown as the table has them, without
    // tr. The encodings below work the same way.
    for (const SearchTableEntry& language : SearchLanguages())
        cbSearchLang->addItem(QString::fromLatin1(language.name));
    cbSearchEncode = combo("lblSearchEncode", tr("Please choose the encoding character set you will use for keywords:"),
                           "cbSearchEncode");
    for (const SearchTableEntry& encoding : SearchEncodings())
        cbSearchEncode->addItem(QString::fromLatin1(encoding.name));
    return page;
}

QWidget* TfrmOptions::createMiscPage()
{
    QWidget* page = newPage("tsMisc");
    cbHideSplitter = check(page, "cbHideSplitter", tr("Hide splitter bar when the side bar is closed"), "HideSplitter");
    // This box has no key and so no entry in m_boolBindings, unlike the others on the page; it is
    // kept in a member so that its state can be handled apart.
    cbShowGoBtn = check(page, "cbShowGoBtn", tr("Show Go Button"));
    check(page, "chbSplash", tr("Show splash screen when Orvex Browser starts"), "ShowSplash");
    check(page, "cbSortFA", tr("Sort favorites alphabetically (need to restart Orvex Browser)"), "SortFA");
    check(page, "cbConfirmCloseAll", tr("Display confirmation for [Close All Windows]"), "ConfirmCloseAll");
    check(page, "cbConfirmCloseExcept", tr("Display confirmation for [Close All Except the Current]"),
          "ConfirmCloseExcept");
    check(page, "chbEnableOpenIdvGroup", tr("Enable opening of individual group items"), "EnableOpenIdvGroup");
    check(page, "chbEnableOpenAllFavo", tr("Show \"Open All Favorites in This Folder\""), "EnableOpenAllFavo");
    check(page, "chbEnableOpenAllGroup", tr("Show \"Open All Links in This Group\""), "EnableOpenAllGroup");
    check(page, "chbEnableOpenAllRecent", tr("Show \"Open All Recently Opened Pages\""), "EnableOpenAllRecent");
    check(page, "chbEnableClearRecent", tr("Show \"Clear Recently Opened Page List\""), "EnableClearRecent");
    check(page, "chbEnableOpenAllHome", tr("Show \"Open All Home Pages\""), "EnableOpenAllHome");
    check(page, "chbAutoHideTop", tr("Auto hide the top panel in Full Screen/Desktop Mode"), "AutoHideTop");
    check(page, "chbAutoHideBottom", tr("Auto hide the bottom panel in Full Screen/Desktop Mode"), "AutoHideBottom");
    return page;
}

QWidget* TfrmOptions::createExitPage()
{
    QWidget* page = newPage("tsExiting");
    layoutOf(page)->addWidget(label(page, "lblExit", tr("Please specify the action when exiting Orvex Browser:")));
    // The ids are 0 to prompt, 1 to save automatically and 2 to exit directly.
    m_exit = choice(page, {{"chbPromptExit", tr("Prompt to save all opened pages when exiting Orvex Browser.")},
                           {"chbSaveExit", tr("Automatically save all opened pages when exiting Orvex Browser.")},
                           {"chbExitDirectly", tr("Always exit Orvex Browser directly.")}});
    return page;
}
