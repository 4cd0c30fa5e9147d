// The options dialog: a category list on the left and one page of controls per category. Most
// controls mirror a setting; OK and Apply write them all, have the main window re-read its
// settings and rebuild what depends on them, and write the settings file once. The home-page,
// recent-page and proxy lists are files of the profile folder, saved at each change of a list;
// the clearing and default-browser buttons act at once.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class FileDialogs;
class OptionsHost;
class PrivacyCleaner;
class Prompts;
class ProxyServersPage;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class Registry;

// The file types and protocols the "Files and Protocols" page hands to the program or gives
// back, in the order OK and Apply go through them.
enum class WebFileGroup { WebArchives, WebPages, Shortcuts, Http, Https, Ftp };
inline constexpr int kWebFileGroups = 6;

// Where a row of the extra home pages dragged within the list goes: the row under the drop point,
// or on empty space the last row when the dragged row lies above the drop point, else the first.
// The dragged row is taken out and put in at that index as counted before; -1 when nothing moves.
int HomePageDropTarget(int rows, int dragged, int rowUnderDrop, bool draggedAboveDropPoint);

class TfrmOptions : public QDialog {
    Q_OBJECT
public:
    // The categories, in list order; the row is the page's index.
    enum Category {
        HomePage, BrowsingOptions, NewWindow, CloseWindow, MouseButtons, RecentlyOpenedPages, AutoComplete,
        TrayIcon, FilesAndProtocols, EmailClient, ProxyServer, ClearRecords, SearchEngine, Miscellaneous, Exiting,
        CategoryCount
    };

    struct Services {
        OptionsHost* host = nullptr;
        Prompts* prompts = nullptr;
        FileDialogs* dialogs = nullptr;
        Registry* registry = nullptr;
        PrivacyCleaner* cleaner = nullptr;  // the clearing buttons; none leaves them disabled
        QString profileFolder;              // with a trailing slash

        // The registration of the program for file types and protocols. Without them the page's
        // boxes show the types as not taken, and nothing is registered or given back.
        std::function<bool(WebFileGroup)> ownsGroup;
        std::function<void(WebFileGroup)> registerGroup;
        std::function<void(WebFileGroup)> handBackGroup;
        std::function<void()> registerAll;
        // Why the last registration left types with their programs (its earlier handlers could
        // not be recorded); empty when it took what it was asked to. The user is told.
        std::function<QString()> registrationProblem;
        // Translates the dialog by its widgets' names, once, before the first category shows.
        std::function<void(QWidget&)> translate;
    };

    TfrmOptions(Services services, QWidget* parent = nullptr);
    ~TfrmOptions() override;

    // The category shown when the dialog opens.
    int StartCategory = 0;
    int currentCategory() const;
    static QString categoryName(int index);

    void LoadOptionControls();
    void UpdateOptionStates();
    void SaveOptions();
    // OK and Apply: SaveOptions, then the main window rebuilds; OK closes the dialog.
    void btnOKClick(bool closeAfter);

    // The extra home pages, first row first (the file's last line).
    QStringList homePageRows() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createFrame();
    void createPages();
    QWidget* createHomePage();
    QWidget* createBrowsingPage();
    QWidget* createNewWindowPage();
    QWidget* createCloseWindowPage();
    QWidget* createMousePage();
    QWidget* createRecentPage();
    QWidget* createAutoCompletePage();
    QWidget* createTrayPage();
    QWidget* createFilesPage();
    QWidget* createMailPage();
    QWidget* createProxyPage();
    QWidget* createClearPage();
    QWidget* createSearchPage();
    QWidget* createMiscPage();
    QWidget* createExitPage();

    // A check box of a page, bound to a yes/no key when `key` is given.
    QCheckBox* check(QWidget* page, const char* name, const QString& caption, const char* key = nullptr);
    // The radio buttons of a one-choice group, numbered 0.. in order.
    QButtonGroup* choice(QWidget* page, std::initializer_list<std::pair<const char*, QString>> buttons);
    QPushButton* button(QWidget* page, const char* name, const QString& caption);
    QLabel* label(QWidget* page, const char* name, const QString& caption);

    void categoryListFocused();
    void lvOptionsSelect(int row);

    // Home page
    void btnUseCurrentClick();
    void btnHPAddClick();
    void btnHPDeleteClick();
    void btnHPDeleteAllClick();
    void homePagesChanged();
    void moveHomePage(int from, int to);
    bool homePagesEvent(QObject* watched, QEvent* event);
    void loadHomePages();
    void saveHomePages();
    // Recent pages
    void loadRecentPages();
    void saveRecentPages();
    void btnRPDeleteClick();
    void btnRPDeleteAllClick();
    void recentPagesChanged();
    // Browsing options
    void soundStates(bool blocking, bool sound);
    void btnKPBrowseClick();
    void btnBDefaultClick();
    // Mail
    void mailStates();
    void btnEMailProgramClick();
    // Clearing
    void btnClearPasswordClick();
    void btnClearCheckedClick();
    void btnAddressDeleteClick();
    void loadTypedAddresses();
    void clearStates();
    // Files and protocols
    void loadFileGroups();
    void saveFileGroups();
    void btnSetDefaultBrowserClick();

    Services m_services;
    QString m_homePagesFile;
    QString m_recentsFile;
    // A list file that could not be read is never written over.
    bool m_homePagesKept = false;
    bool m_recentsKept = false;
    bool m_translated = false;

    QListWidget* lvOptions = nullptr;
    QLabel* pnlCaption = nullptr;
    QStackedWidget* dxPageControl = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnApply = nullptr;

    // The check boxes bound one to one to yes/no keys, in page order.
    struct BoolBinding {
        QCheckBox* box;
        const char* key;
    };
    QList<BoolBinding> m_boolBindings;

    // Page 0
    QLineEdit* edtHomePage = nullptr;
    QPushButton* btnUseCurrent = nullptr;
    QListWidget* lvHomePages = nullptr;
    QLineEdit* edtHomepages = nullptr;
    QPushButton* btnHPAdd = nullptr;
    QPushButton* btnHPDelete = nullptr;
    QPushButton* btnHPDeleteAll = nullptr;
    QCheckBox* chbStartsWithExtraHomePage = nullptr;
    QComboBox* cbHPMode = nullptr;
    QLabel* lblHPMode = nullptr;
    // Page 1
    QCheckBox* chbStopAutoPopup = nullptr;
    QCheckBox* cbKPPlaySound = nullptr;
    QLineEdit* edtKPSoundFile = nullptr;
    QPushButton* btnKPBrowse = nullptr;
    QPushButton* btnKPPlay = nullptr;
    QList<QCheckBox*> m_contentBoxes;
    // Pages 2 and 4
    QButtonGroup* m_newPage = nullptr;
    QButtonGroup* m_popupPlace = nullptr;
    QButtonGroup* m_middleOpen = nullptr;
    // Page 5
    QCheckBox* chbEnableRecentPages = nullptr;
    QTreeWidget* lvRecentPages = nullptr;
    QPushButton* btnRPDelete = nullptr;
    QPushButton* btnRPDeleteAll = nullptr;
    // Page 7
    QCheckBox* chbEnableTrayIcon = nullptr;
    QList<QCheckBox*> m_trayBoxes;
    // Page 8
    QList<QCheckBox*> m_fileBoxes;  // by WebFileGroup
    QPushButton* btnSetDefaultBrowser = nullptr;
    // Page 9
    QButtonGroup* m_mail = nullptr;
    QLineEdit* edtEmailProgram = nullptr;
    QPushButton* btnEMailProgram = nullptr;
    QLineEdit* edtWebMail = nullptr;
    // Page 10
    ProxyServersPage* m_proxyPage = nullptr;
    // Page 11
    QCheckBox* chbAlwaysClearWhenExit = nullptr;
    QList<QCheckBox*> m_clearBoxes;  // by RecordKind
    QPushButton* btnClearChecked = nullptr;
    QComboBox* cbTypedAddress = nullptr;
    QPushButton* btnAddressDelete = nullptr;
    QPushButton* btnClearPassword = nullptr;
    // Page 12
    QComboBox* cbSearchServer = nullptr;
    QComboBox* cbSearchLang = nullptr;
    QComboBox* cbSearchEncode = nullptr;
    // Pages 13 and 14
    QCheckBox* cbHideSplitter = nullptr;
    QCheckBox* cbShowGoBtn = nullptr;
    QButtonGroup* m_exit = nullptr;
};
