/*
 * Builds the dialog in which the user picks and orders the standard buttons, picks the other
 * buttons and sets the icon and text options. The constructor makes the widgets and reads the
 * options, and a short timer then fills both lists from the host. From then on a change goes one
 * way: a signal or click handler reaches SaveButtons or SaveOtherButtons, which write the settings
 * and then have the host load its buttons again. Settings are thus written while the dialog is
 * open, not just at OK. Two flags hold back the saves: m_ready until the lists are filled, and
 * m_filling while code rather than the user changes a list.
 */
#include "mainwindow/TfrmCustomizeButtons.h"

#include "app/HintFont.h"
#include "app/InterfaceLanguage.h"
#include "app/SettingsStore.h"
#include "mainwindow/ButtonChoices.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Holds the button's own number on its list item. A row's position changes when it is moved, so
// the position cannot tell which button it is.
constexpr int kNumberRole = Qt::UserRole;

QComboBox* Combo(const char* name, const QStringList& items, int selected, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(items);
    // An index out of range becomes -1, which leaves the box without a choice instead of showing a
    // value the settings do not hold.
    box->setCurrentIndex(selected >= 0 && selected < items.size() ? selected : -1);
    // As wide as its longest item, also once the items are translated.
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return box;
}

QPushButton* Button(const char* name, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    // In a dialog a push button is auto-default unless told otherwise, and Enter would press
    // whichever has the focus. With this off, Enter goes to the default button, OK.
    button->setAutoDefault(false);
    return button;
}

QListWidget* CheckList(const char* name, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

// A tab's list with its buttons in a column beside it, taking the room the tab has to spare.
void AddListRow(QVBoxLayout* tab, QListWidget* list, std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    // Stretch 1 gives the list the spare width; the button column keeps its natural one.
    row->addWidget(list, 1);
    auto* column = new QVBoxLayout;
    for (QPushButton* button : buttons)
        column->addWidget(button);
    column->addStretch(1);
    row->addLayout(column);
    tab->addLayout(row, 1);
}

// Giving the list to the constructor appends the item at once, so the setters below already make
// the list emit itemChanged. Callers set m_filling first, or each row would start a save of a
// half-filled list.
QListWidgetItem* Row(const ButtonRow& row, QListWidget* list)
{
    auto* item = new QListWidgetItem(row.picture, row.caption, list);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(row.shown ? Qt::Checked : Qt::Unchecked);
    item->setData(kNumberRole, row.number);
    return item;
}

// Keeps a stored option only if it is a valid position: with a count of 3, the values 0 to 2 pass,
// while 3 or -5 give -1.
int Index(int value, int count)
{
    return value >= 0 && value < count ? value : -1;
}
}  // namespace

TfrmCustomizeButtons::TfrmCustomizeButtons(ButtonsHost& host, QWidget* parent) : QDialog(parent), m_host(host)
{
    setObjectName("TfrmCustomizeButtons");
    setWindowTitle(tr("Customize Buttons"));
    setFont(HintFont());

    auto* top = new QVBoxLayout(this);
    auto* label = new QLabel(tr("Please check the buttons to display below:"), this);
    label->setObjectName("lblPrompt");
    top->addWidget(label);

    pcButtons = new QTabWidget(this);
    pcButtons->setObjectName("pcButtons");
    top->addWidget(pcButtons, 1);

    // Standard buttons
    auto* standard = new QWidget(pcButtons);
    standard->setObjectName("tsStandardButtons");
    auto* sLayout = new QVBoxLayout(standard);
    lvButtons = CheckList("lvButtons", standard);
    btnMoveUp = Button("btnMoveUp", tr("Move Up"), standard);
    btnMoveDown = Button("btnMoveDown", tr("Move Down"), standard);
    btnReset = Button("btnReset", tr("Reset"), standard);
    AddListRow(sLayout, lvButtons, {btnMoveUp, btnMoveDown, btnReset});
    auto* iconLabel = new QLabel(tr("Icon Options:"), standard);
    iconLabel->setObjectName("lblIconOptions");
    // The setting is the position in the box (0 large, 1 small), so reordering these items would
    // change what stored values mean.
    cbIconOptions = Combo("cbIconOptions", {tr("Large icons"), tr("Small icons")},
                          Index(ReadInt(QStringLiteral("BtnIcon"), 1), 2), standard);
    auto* textLabel = new QLabel(tr("Text Options:"), standard);
    textLabel->setObjectName("lblTxtOptions");
    // Here too the position is what is stored. Position 1 is "Selective text on right" in this box
    // but 0 in cbOTxtOptions, so the two keys are not interchangeable.
    cbTxtOptions = Combo("cbTxtOptions", {tr("Show text labels"), tr("Selective text on right"), tr("No Text Labels")},
                         Index(ReadInt(QStringLiteral("BtnText"), 1), 3), standard);
    iconLabel->setBuddy(cbIconOptions);
    textLabel->setBuddy(cbTxtOptions);
    // One option a row, the boxes in a column of their own: two in a row leave neither room.
    auto* options = new QGridLayout;
    options->addWidget(iconLabel, 0, 0);
    options->addWidget(cbIconOptions, 0, 1);
    options->addWidget(textLabel, 1, 0);
    options->addWidget(cbTxtOptions, 1, 1);
    // The empty third column takes the spare width, which keeps the boxes next to their labels.
    options->setColumnStretch(2, 1);
    sLayout->addLayout(options);
    pcButtons->addTab(standard, tr("Standard Buttons"));

    // Other buttons
    auto* others = new QWidget(pcButtons);
    others->setObjectName("tsOtherButtons");
    auto* oLayout = new QVBoxLayout(others);
    lvOthers = CheckList("lvOthers", others);
    btnSelectAll = Button("btnSelectAll", tr("Select All"), others);
    btnInvert = Button("btnInvert", tr("Invert Selection"), others);
    AddListRow(oLayout, lvOthers, {btnSelectAll, btnInvert});
    auto* oTextLabel = new QLabel(tr("Text Options:"), others);
    oTextLabel->setObjectName("lblOTxtOptions");
    cbOTxtOptions = Combo("cbOTxtOptions", {tr("Selective text on right"), tr("No Text Labels")},
                          Index(ReadInt(QStringLiteral("OBtnText"), 0), 2), others);
    oTextLabel->setBuddy(cbOTxtOptions);
    auto* oOptions = new QGridLayout;
    oOptions->addWidget(oTextLabel, 0, 0);
    oOptions->addWidget(cbOTxtOptions, 0, 1);
    oOptions->setColumnStretch(2, 1);
    oLayout->addLayout(oOptions);
    pcButtons->addTab(others, tr("Other Buttons"));
    pcButtons->setCurrentIndex(0);

    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch(1);
    btnOK = Button("btnOK", tr("OK"), this);
    btnOK->setDefault(true);
    btnCancel = Button("btnCancel", tr("Cancel"), this);
    closeRow->addWidget(btnOK);
    closeRow->addWidget(btnCancel);
    top->addLayout(closeRow);

    btnMoveUp->setEnabled(false);
    btnMoveDown->setEnabled(false);

    // itemChanged comes for changes made by code as well as by the user; m_filling tells them
    // apart.
    connect(lvButtons, &QListWidget::itemChanged, this, [this] { SaveButtons(); });
    connect(lvButtons, &QListWidget::itemDoubleClicked, this, [this] { SaveButtons(); });
    // The current row and the selection can change separately, and the move buttons depend on
    // both, so both signals are followed.
    connect(lvButtons, &QListWidget::currentRowChanged, this, [this] { updateMoveButtons(); });
    connect(lvButtons, &QListWidget::itemSelectionChanged, this, [this] { updateMoveButtons(); });
    // activated comes only from a choice by the user, so setting an index in code does not save.
    connect(cbTxtOptions, &QComboBox::activated, this, [this] { SaveButtons(); });
    connect(cbIconOptions, &QComboBox::activated, this, [this] { SaveButtons(); });
    connect(btnMoveUp, &QPushButton::clicked, this, [this] { btnMoveUpClick(); });
    connect(btnMoveDown, &QPushButton::clicked, this, [this] { btnMoveDownClick(); });
    connect(btnReset, &QPushButton::clicked, this, [this] { btnResetClick(); });
    connect(lvOthers, &QListWidget::itemChanged, this, [this] { SaveOtherButtons(); });
    connect(lvOthers, &QListWidget::itemDoubleClicked, this, [this] { SaveOtherButtons(); });
    connect(cbOTxtOptions, &QComboBox::activated, this, [this] { SaveOtherButtons(); });
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { btnSelectAllClick(); });
    connect(btnInvert, &QPushButton::clicked, this, [this] { btnInvertClick(); });
    // Pressed before the timer has filled the lists, OK writes nothing, as both saves return while
    // m_ready is false, and the dialog just closes.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        SaveButtons();
        SaveOtherButtons();
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Comes before the size is fixed, because the minimum size has to be measured on the
    // translated texts.
    TranslateForm(this, false);
    // A fixed dialog of 395 x 431, larger where its texts need more room.
    setFixedSize(QSize(395, 431).expandedTo(minimumSizeHint()));

    // The lists are filled from the bars a moment after the window is made.
    InitTimer = new QTimer(this);
    InitTimer->setObjectName("InitTimer");
    InitTimer->setSingleShot(true);
    InitTimer->setInterval(100);
    connect(InitTimer, &QTimer::timeout, this, &TfrmCustomizeButtons::InitTimerTimer);
    // The timer is a child of the dialog, so a dialog destroyed within the 100 ms takes it along
    // and the lists are never filled.
    InitTimer->start();

    if (parent) {
        // Centres on the parent's top-level window, and needs the size fixed above. At 395 wide,
        // rect().center() is 197 across, so a window centred at 960 puts the left edge at 763.
        const QRect frame = parent->window()->frameGeometry();
        move(frame.center() - rect().center());
    }
}

void TfrmCustomizeButtons::InitTimerTimer()
{
    fillButtons(m_host.standardButtons());
    // Set again because fillButtons clears the flag when it ends.
    m_filling = true;
    lvOthers->clear();
    for (const ButtonRow& row : m_host.otherButtons())
        Row(row, lvOthers);
    m_filling = false;
    // Comes last, so that no save can run before both lists hold their rows.
    m_ready = true;
    updateMoveButtons();
}

// Replaces all rows without saving; a caller that wants the new rows kept calls SaveButtons
// afterwards, as btnResetClick does.
void TfrmCustomizeButtons::fillButtons(const QList<ButtonRow>& rows)
{
    m_filling = true;
    lvButtons->clear();
    for (const ButtonRow& row : rows)
        Row(row, lvButtons);
    m_filling = false;
}

void TfrmCustomizeButtons::updateMoveButtons()
{
    const int row = lvButtons->currentRow();
    // A row can be current without being selected, and then neither button is offered. Of five
    // rows, a selected row 0 can only go down and row 4 only up; a single row cannot move.
    const bool selected = row >= 0 && lvButtons->currentItem() && lvButtons->currentItem()->isSelected();
    btnMoveUp->setEnabled(selected && row > 0);
    btnMoveDown->setEnabled(selected && row < lvButtons->count() - 1);
}

// Writes the whole list by position, so order and visibility are saved together. If the rows hold
// numbers 3 and 1, Button0 becomes 3 and Button1 becomes 1, with their check states in ButtonV0
// and ButtonV1.
void TfrmCustomizeButtons::SaveButtons()
{
    if (!m_ready || m_filling)
        return;
    for (int i = 0; i < lvButtons->count(); ++i) {
        const QListWidgetItem* item = lvButtons->item(i);
        WriteSetting(QStringLiteral("Button%1").arg(i), QString::number(item->data(kNumberRole).toInt()));
        WriteSetting(QStringLiteral("ButtonV%1").arg(i), YesNo(item->checkState() == Qt::Checked));
    }
    // A box without a choice (its key held no known value) leaves its key as it is.
    if (cbTxtOptions->currentIndex() >= 0)
        WriteSetting(QStringLiteral("BtnText"), QString::number(cbTxtOptions->currentIndex()));
    if (cbIconOptions->currentIndex() >= 0)
        WriteSetting(QStringLiteral("BtnIcon"), QString::number(cbIconOptions->currentIndex()));
    WriteSetting(QStringLiteral("BtnsVersion"), QStringLiteral("8.0"));
    // Called last, when every key above has been written.
    m_host.LoadStandardButtons();
}

// These keys count from 1, so row 0 is OButton1, unlike the standard buttons' keys. No button
// number is stored: a key's meaning rests on the order in which otherButtons gives the rows.
void TfrmCustomizeButtons::SaveOtherButtons()
{
    if (!m_ready || m_filling)
        return;
    for (int i = 0; i < lvOthers->count(); ++i)
        WriteSetting(QStringLiteral("OButton%1").arg(i + 1), YesNo(lvOthers->item(i)->checkState() == Qt::Checked));
    if (cbOTxtOptions->currentIndex() >= 0)
        WriteSetting(QStringLiteral("OBtnText"), QString::number(cbOTxtOptions->currentIndex()));
    WriteSetting(QStringLiteral("OBtnsVersion"), QStringLiteral("8.0"));
    m_host.LoadOtherButtons();
}

void TfrmCustomizeButtons::moveSelected(int step)
{
    const int row = lvButtons->currentRow();
    const int to = row + step;
    // Also covers an empty list or no current row, where currentRow is -1. In a list of four, row
    // 3 with step 1 gives 4 and nothing moves.
    if (row < 0 || to < 0 || to >= lvButtons->count())
        return;
    m_filling = true;
    // takeItem hands the item over to this code until insertItem gives it back to the list. The
    // target counts rows without the taken item, which suits both directions: moving B down in A B
    // C D leaves A C D, and inserting at 2 gives A C B D.
    QListWidgetItem* item = lvButtons->takeItem(row);
    lvButtons->insertItem(to, item);
    lvButtons->setCurrentItem(item);
    item->setSelected(true);
    // Must be cleared before SaveButtons below, which would otherwise return without writing the
    // new order.
    m_filling = false;
    lvButtons->setFocus();
    updateMoveButtons();
    SaveButtons();
}

void TfrmCustomizeButtons::btnMoveUpClick()
{
    moveSelected(-1);
}

void TfrmCustomizeButtons::btnMoveDownClick()
{
    moveSelected(1);
}

// Starts from the host's rows, not the list's, sorts them by number and shows all but those of
// group 1510. Numbers 4, 1, 3 come back as 1, 3, 4. The icon and text options stay as they are.
void TfrmCustomizeButtons::btnResetClick()
{
    if (!m_ready)
        return;
    QList<ButtonRow> rows = m_host.standardButtons();
    std::sort(rows.begin(), rows.end(), [](const ButtonRow& a, const ButtonRow& b) { return a.number < b.number; });
    for (ButtonRow& row : rows)
        row.shown = row.group != 1510;
    fillButtons(rows);
    updateMoveButtons();
    // The refill was silent because of m_filling, so the restored order has to be saved here.
    SaveButtons();
}

void TfrmCustomizeButtons::btnSelectAllClick()
{
    if (!m_ready)
        return;
    // Without the flag each box that changes would write all the settings and reload the bar; this
    // way there is one save after the loop.
    m_filling = true;
    for (int i = 0; i < lvOthers->count(); ++i)
        lvOthers->item(i)->setCheckState(Qt::Checked);
    m_filling = false;
    SaveOtherButtons();
}

void TfrmCustomizeButtons::btnInvertClick()
{
    if (!m_ready)
        return;
    // Held back as in btnSelectAllClick, so the half-inverted states are never saved.
    m_filling = true;
    for (int i = 0; i < lvOthers->count(); ++i) {
        QListWidgetItem* item = lvOthers->item(i);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
    m_filling = false;
    SaveOtherButtons();
}
