#include "finding/SearchPanel.h"

#include "app/CommandTable.h"
#include "app/ToolRow.h"
#include "app/WrappingCheckBox.h"
#include "finding/KeywordEdit.h"
#include "finding/SearchKeywords.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kNormalPage = QStringLiteral("dxtsSearchNormal");
const QString kAdvancedPage = QStringLiteral("dxtsSearchAdvanced");

QLabel* caption(const char* name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    return label;
}
}  // namespace

SearchPanel::SearchPanel(SearchKeywords& keywords, QWidget* parent) : QWidget(parent)
{
    setObjectName("pnlSearch");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The buttons stay in reach at any width of the column.
    m_toolbar = new ToolRow(this);
    m_toolbar->setObjectName("tbSearchPanel");
    layout->addWidget(m_toolbar);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName("SearchPageControl");
    m_pages->setTabPosition(QTabWidget::South);
    m_pages->addTab(createNormalTab(keywords), tr("Normal"));
    m_pages->addTab(createAdvancedTab(keywords), tr("Advanced"));
    layout->addWidget(m_pages, 1);
    connect(m_pages, &QTabWidget::currentChanged, this, [this] { emit pageChanged(pageName()); });

    // Either box ticks the other.
    for (QCheckBox* box : {m_normalNew, m_advancedNew})
        connect(box, &QCheckBox::clicked, this, [this](bool on) {
            setShowResultsInNewPage(on);
            emit showResultsInNewPageChanged(on);
        });
    updateButtons();
}

QWidget* SearchPanel::createNormalTab(SearchKeywords& keywords)
{
    auto* tab = new QWidget;
    tab->setObjectName(kNormalPage);
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(caption("lblNSearchFor", tr("Search for:"), tab));
    m_normalKinds = new QButtonGroup(tab);
    const std::pair<const char*, QString> kinds[] = {
        {"rbWeb", tr("Web")},          {"rbImages", tr("Images")}, {"rbGroups", tr("Groups")},
        {"rbDirectory", tr("Directories")}, {"rbNews", tr("News")}, {"rbLyrics", tr("Lyrics")},
        {"rbSoftware", tr("Software")},
    };
    int kind = SearchKind::Web;
    for (const auto& [name, text] : kinds)
        layout->addWidget(kindButton(name, text, m_normalKinds, kind++, tab));
    layout->addWidget(caption("lblNKeywords", tr("With the following keyword(s):"), tab));
    m_normalBox = keywordBox(keywords, "cbNSearch", tab);
    layout->addWidget(m_normalBox);
    m_normalNew = new WrappingCheckBox(tr("Show results in a new page"), tab);
    m_normalNew->setObjectName("cbNSearchNew");
    layout->addWidget(m_normalNew);
    m_normalSearch = new QPushButton(tr("Search"), tab);
    m_normalSearch->setObjectName("xpbNSearch");
    layout->addWidget(m_normalSearch, 0, Qt::AlignRight);
    layout->addStretch(1);
    connect(m_normalSearch, &QPushButton::clicked, this, &SearchPanel::normalSearchRequested);
    return tab;
}

QWidget* SearchPanel::createAdvancedTab(SearchKeywords& keywords)
{
    auto* tab = new QWidget;
    tab->setObjectName(kAdvancedPage);
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(caption("lblASearchFor", tr("Search for:"), tab));
    m_advancedKinds = new QButtonGroup(tab);
    layout->addWidget(kindButton("rbAWeb", tr("Web"), m_advancedKinds, SearchKind::Web, tab));
    layout->addWidget(kindButton("rbAImages", tr("Images"), m_advancedKinds, SearchKind::Images, tab));
    layout->addWidget(kindButton("rbAGroups", tr("Groups"), m_advancedKinds, SearchKind::Groups, tab));
    const std::pair<QString, QComboBox**> fields[] = {
        {tr("With all of the words:"), &m_all},
        {tr("With the exact phrase:"), &m_phrase},
        {tr("With at least one of the words:"), &m_one},
        {tr("Without the words:"), &m_without},
    };
    const char* names[] = {"cbSAll", "cbSPhrase", "cbSOne", "cbSNo"};
    const char* labels[] = {"lblSAll", "lblSPhrase", "lblSOne", "lblSNo"};
    int at = 0;
    for (const auto& [text, box] : fields) {
        auto* label = caption(labels[at], text, tab);
        layout->addWidget(label);
        *box = keywordBox(keywords, names[at++], tab);
        label->setBuddy(*box);
        layout->addWidget(*box);
    }
    m_advancedNew = new WrappingCheckBox(tr("Show results in a new page"), tab);
    m_advancedNew->setObjectName("cbASearchNew");
    layout->addWidget(m_advancedNew);
    m_advancedSearch = new QPushButton(tr("Search"), tab);
    m_advancedSearch->setObjectName("xpbASearch");
    layout->addWidget(m_advancedSearch, 0, Qt::AlignRight);
    layout->addStretch(1);
    connect(m_advancedSearch, &QPushButton::clicked, this, &SearchPanel::advancedSearchRequested);
    return tab;
}

QComboBox* SearchPanel::keywordBox(SearchKeywords& keywords, const char* name, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    KeywordEdit* edit = KeywordEdit::into(box);
    keywords.attach(box);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Enter runs the tab's Search button while that button may search.
    connect(edit, &KeywordEdit::enterPressed, this, [this, box] {
        if (box == m_normalBox) {
            if (m_normalSearch->isEnabled())
                emit normalSearchRequested();
        } else if (m_advancedSearch->isEnabled()) {
            emit advancedSearchRequested();
        }
    });
    connect(box, &QComboBox::editTextChanged, this, &SearchPanel::updateButtons);
    return box;
}

QRadioButton* SearchPanel::kindButton(const char* name, const QString& text, QButtonGroup* group, int kind,
                                      QWidget* parent)
{
    auto* button = new QRadioButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    group->addButton(button, kind);
    button->setChecked(kind == SearchKind::Web);
    return button;
}

void SearchPanel::attach(CommandTable& commands)
{
    for (const char* name : {"actResetSearch", "actClearSearchKeywords", "actSearchOptions"})
        m_toolbar->addCommand(commands.action(QString::fromLatin1(name)))
            ->setObjectName(QStringLiteral("b") + QString::fromLatin1(name + 3));
}

void SearchPanel::updateButtons()
{
    m_normalSearch->setEnabled(!m_normalBox->currentText().isEmpty());
    bool any = false;
    for (QComboBox* box : {m_all, m_phrase, m_one, m_without})
        any = any || !box->currentText().isEmpty();
    m_advancedSearch->setEnabled(any);
}

int SearchPanel::normalKind() const
{
    const int kind = m_normalKinds->checkedId();
    return kind >= SearchKind::Web && kind <= SearchKind::Software ? kind : SearchKind::Web;
}

QString SearchPanel::normalText() const
{
    return m_normalBox->currentText();
}

int SearchPanel::advancedKind() const
{
    const int kind = m_advancedKinds->checkedId();
    return kind >= SearchKind::Web && kind <= SearchKind::Groups ? kind : SearchKind::Web;
}

AdvancedKeywords SearchPanel::advancedText() const
{
    return {m_all->currentText(), m_phrase->currentText(), m_one->currentText(), m_without->currentText()};
}

bool SearchPanel::showResultsInNewPage() const
{
    return m_normalNew->isChecked();
}

void SearchPanel::setShowResultsInNewPage(bool on)
{
    m_normalNew->setChecked(on);
    m_advancedNew->setChecked(on);
}

QString SearchPanel::pageName() const
{
    return m_pages->currentIndex() == 1 ? kAdvancedPage : kNormalPage;
}

void SearchPanel::setPageName(const QString& name)
{
    const QSignalBlocker quiet(m_pages);
    m_pages->setCurrentIndex(name == kAdvancedPage ? 1 : 0);
}

void SearchPanel::actResetSearchExecute()
{
    m_normalKinds->button(SearchKind::Web)->setChecked(true);
    m_advancedKinds->button(SearchKind::Web)->setChecked(true);
    for (QComboBox* box : {m_all, m_phrase, m_one, m_without, m_normalBox})
        box->clearEditText();
}
