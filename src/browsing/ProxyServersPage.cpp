#include "browsing/ProxyServersPage.h"

#include "app/MessageTexts.h"
#include "browsing/ProxyList.h"
#include "platform/FileDialogs.h"
#include "platform/Prompts.h"
#include "platform/SafeFile.h"
#include "platform/TextLines.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {
bool digitsOnly(const QString& text)
{
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !text.isEmpty();
}

// The host part of a line and its port, split at the first colon that is not inside brackets.
std::pair<QString, QString> splitLine(const QString& line)
{
    qsizetype from = 0;
    if (line.startsWith(QLatin1Char('['))) {
        const qsizetype close = line.indexOf(QLatin1Char(']'));
        from = close < 0 ? 0 : close;
    }
    const qsizetype colon = line.indexOf(QLatin1Char(':'), from);
    if (colon < 0)
        return {line, QString::number(ProxyLimits::kDefaultPort)};
    return {line.left(colon), line.mid(colon + 1)};
}
}  // namespace

ProxyServersPage::ProxyServersPage(Prompts& prompts, FileDialogs* dialogs, QString file, QWidget* parent)
    : QWidget(parent), m_prompts(prompts), m_dialogs(dialogs), m_file(std::move(file))
{
    setObjectName("tsProxy");
    auto* grid = new QGridLayout(this);
    auto* lblServer = new QLabel(tr("Address:"), this);
    lblServer->setObjectName("lblPServer");
    edtPServer = new QLineEdit(this);
    edtPServer->setObjectName("edtPServer");
    lblServer->setBuddy(edtPServer);
    auto* lblPort = new QLabel(tr("Port:"), this);
    lblPort->setObjectName("lblPPort");
    edtPPort = new QLineEdit(this);
    edtPPort->setObjectName("edtPPort");
    edtPPort->setMaxLength(16);
    lblPort->setBuddy(edtPPort);
    btnPAdd = new QPushButton(tr("Add"), this);
    btnPAdd->setObjectName("btnPAdd");
    btnPAdd->setEnabled(false);
    grid->addWidget(lblServer, 0, 0);
    grid->addWidget(edtPServer, 0, 1);
    grid->addWidget(lblPort, 0, 2);
    grid->addWidget(edtPPort, 0, 3);
    grid->addWidget(btnPAdd, 0, 4);

    lvProxy = new QTreeWidget(this);
    lvProxy->setObjectName("lvProxy");
    lvProxy->setColumnCount(2);
    lvProxy->setHeaderLabels({tr("Address"), tr("Port")});
    lvProxy->setRootIsDecorated(false);
    lvProxy->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvProxy->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvProxy->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvProxy->header()->setStretchLastSection(false);
    lvProxy->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    grid->addWidget(lvProxy, 1, 0, 1, 5);

    btnPImport = new QPushButton(tr("Import..."), this);
    btnPImport->setObjectName("btnPImport");
    btnPDelete = new QPushButton(tr("Delete"), this);
    btnPDelete->setObjectName("btnPDelete");
    btnPDelete->setEnabled(false);
    btnPDeleteAll = new QPushButton(tr("Delete All"), this);
    btnPDeleteAll->setObjectName("btnPDeleteAll");
    btnPDeleteAll->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnPImport);
    buttons->addWidget(btnPDelete);
    buttons->addWidget(btnPDeleteAll);
    grid->addLayout(buttons, 2, 0, 1, 5);

    connect(edtPServer, &QLineEdit::textChanged, this, &ProxyServersPage::edtPPortChange);
    connect(edtPPort, &QLineEdit::textChanged, this, &ProxyServersPage::edtPPortChange);
    connect(edtPPort, &QLineEdit::returnPressed, this, [this] {
        if (btnPAdd->isEnabled())
            btnPAddClick();
    });
    connect(btnPAdd, &QPushButton::clicked, this, &ProxyServersPage::btnPAddClick);
    connect(btnPImport, &QPushButton::clicked, this, &ProxyServersPage::btnPImportClick);
    connect(btnPDelete, &QPushButton::clicked, this, &ProxyServersPage::btnPDeleteClick);
    connect(btnPDeleteAll, &QPushButton::clicked, this, &ProxyServersPage::btnPDeleteAllClick);
    connect(lvProxy, &QTreeWidget::itemChanged, this, &ProxyServersPage::lvProxyItemChanged);
    connect(lvProxy, &QTreeWidget::itemSelectionChanged, this, &ProxyServersPage::updateButtons);
}

void ProxyServersPage::appendRow(const QString& host, const QString& port, bool checked)
{
    m_filling = true;
    if (checked)
        for (int i = 0; i < lvProxy->topLevelItemCount(); ++i)
            lvProxy->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    auto* item = new QTreeWidgetItem({host, port});
    item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    lvProxy->addTopLevelItem(item);
    m_filling = false;
    updateButtons();
}

void ProxyServersPage::LoadProxyList(const QString& currentProxy)
{
    m_currentProxy = currentProxy;
    lvProxy->clear();
    updateButtons();
    const ProxyFileRead read = ReadProxyFile(m_file);
    if (!read.readable()) {
        ReportFileProblem(m_file, UnreadableFileText(m_file, read.error));
        return;
    }
    for (qsizetype i = read.proxies.size() - 1; i >= 0; --i) {
        const QString& line = read.proxies.at(i).text;
        const auto [host, port] = splitLine(line);
        appendRow(host, port, line == currentProxy);
    }
}

bool ProxyServersPage::SaveProxyList()
{
    QStringList lines;
    for (int i = lvProxy->topLevelItemCount() - 1; i >= 0; --i) {
        const QTreeWidgetItem* item = lvProxy->topLevelItem(i);
        lines << item->text(0) + QLatin1Char(':') + item->text(1);
    }
    return WriteFileAtomically(m_file, SerializeProxyList(lines)).ok();
}

QString ProxyServersPage::chosenProxy() const
{
    for (int i = lvProxy->topLevelItemCount() - 1; i >= 0; --i) {
        const QTreeWidgetItem* item = lvProxy->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            return item->text(0) + QLatin1Char(':') + item->text(1);
    }
    return QString();
}

void ProxyServersPage::edtPPortChange()
{
    btnPAdd->setEnabled(!edtPServer->text().trimmed().isEmpty() && digitsOnly(edtPPort->text()));
}

void ProxyServersPage::btnPAddClick()
{
    edtPPortChange();
    if (!btnPAdd->isEnabled())
        return;
    const QString host = edtPServer->text().trimmed();
    const QString line = host + QLatin1Char(':') + edtPPort->text();
    // What the menu could not use is refused here, where it was typed.
    const ProxyParse parse = ParseProxyLine(line);
    if (!parse.route) {
        m_prompts.inform(window(), MessageText("sProxyNotAdded").arg(line.left(ProxyLimits::kMaxLineLength), parse.problem));
        return;
    }
    appendRow(host, edtPPort->text(), false);
    SaveProxyList();
}

void ProxyServersPage::btnPDeleteClick()
{
    const QList<QTreeWidgetItem*> selected = lvProxy->selectedItems();
    if (selected.isEmpty())
        return;
    qDeleteAll(selected);
    updateButtons();
    SaveProxyList();
}

void ProxyServersPage::btnPDeleteAllClick()
{
    if (!m_prompts.askYesNo(window(), MessageText("scfmClearProxies")))
        return;
    lvProxy->clear();
    SaveProxyList();
    updateButtons();
}

void ProxyServersPage::btnPImportClick()
{
    if (!m_dialogs)
        return;
    // Lists of proxies are often kept in dot folders: the dialog shows hidden files too.
    const QStringList chosen = m_dialogs->openFiles(window(), tr("Import Proxies"), QString(), tr("All Files (*)"),
                                                    HiddenFiles::Listed);
    if (!chosen.isEmpty()) {
        const QString path = chosen.first();
        // A line of another file that gives no port is no proxy of that list.
        const ProxyFileRead read = ReadProxyFile(path, ProxyPort::Required);
        if (!read.readable())
            m_prompts.inform(window(), UnreadableFileText(path, read.error));
        for (qsizetype i = read.proxies.size() - 1; i >= 0; --i) {
            const QString& line = read.proxies.at(i).text;
            const auto [host, port] = splitLine(line);
            appendRow(host, port, line == m_currentProxy);
        }
        if (read.refusedCount > 0)
            m_prompts.inform(window(), RefusedProxyLinesText(path, read).replace(
                                           QStringLiteral("left out of the Proxy menu"), QStringLiteral("not imported")));
    }
    SaveProxyList();
}

void ProxyServersPage::lvProxyItemChanged(QTreeWidgetItem* item)
{
    if (m_filling || item->checkState(0) != Qt::Checked)
        return;
    m_filling = true;
    for (int i = 0; i < lvProxy->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* other = lvProxy->topLevelItem(i); other != item)
            other->setCheckState(0, Qt::Unchecked);
    m_filling = false;
}

void ProxyServersPage::updateButtons()
{
    btnPDelete->setEnabled(!lvProxy->selectedItems().isEmpty());
    btnPDeleteAll->setEnabled(lvProxy->topLevelItemCount() > 0);
}
