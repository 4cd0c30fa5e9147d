// The options dialog's lists and the buttons that act at once: the extra home pages, the recent
// pages, the sound, the mail program, the clearing, and the file types and protocols.
#include "options/TfrmOptions.h"

#include "app/HomePages.h"
#include "app/MessageTexts.h"
#include "browsing/PrivacyCleaner.h"
#include "finding/TypedAddresses.h"
#include "options/OptionsHost.h"
#include "pages/RecentPages.h"
#include "pages/SessionFiles.h"
#include "platform/FileDialogs.h"
#include "platform/Prompts.h"
#include "platform/SafeFile.h"
#include "platform/TextLines.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

// Fills the dialog's lists from files of the profile folder or from the registry, and writes the
// user's changes back. After a load the home-page and recent-page widgets are the working copy: an
// edit changes the widget, sets the buttons anew and rewrites the whole file from the rows. A load
// that finds its file unreadable sets a flag that later stops the save, so loading has to come
// before editing. Clearing, registration and the file dialogs go through m_services, whose
// optional members are tested before use, and the boxes or lists they affect are then read again.
int HomePageDropTarget(int rows, int dragged, int rowUnderDrop, bool draggedAboveDropPoint)
{
    // With fewer than two rows there is no other place to go, and an index outside the list names
    // no row to move.
    if (rows <= 1 || dragged < 0 || dragged >= rows)
        return -1;
    int target = rowUnderDrop;
    // Empty space gives -1 here. With 4 rows and row 1 dragged, a drop below it gives row 3 and a
    // drop above it gives row 0.
    if (target < 0 || target >= rows)
        target = draggedAboveDropPoint ? rows - 1 : 0;
    // Landing on itself counts as no move, which spares the caller a needless rewrite of the file:
    // row 3 of 4 dropped on the empty space below gives target 3, hence -1.
    return target == dragged ? -1 : target;
}

// ---------------------------------------------------------------------------------------------
// Extra home pages: the list shows "homepages.dat" from its last line up.

QStringList TfrmOptions::homePageRows() const
{
    QStringList rows;
    for (int i = 0; i < lvHomePages->count(); ++i)
        rows << lvHomePages->item(i)->text();
    return rows;
}

// Reads the file into memory first and empties the list only once something was found, then sets
// the kept flag that saveHomePages obeys.
void TfrmOptions::loadHomePages()
{
    const FileReadResult file = ReadRegularFile(m_homePagesFile, kMaxDataFileBytes);
    // A missing file is not an unreadable one: the kept flag stays as it was, false at first, so a
    // later save may go ahead.
    if (file.status == FileStatus::Missing)
        return;
    lvHomePages->clear();
    // Set anew at each load that finds a file, so a later successful read allows saving again.
    m_homePagesKept = !file.ok();
    if (m_homePagesKept) {
        ReportFileProblem(m_homePagesFile, UnreadableFileText(m_homePagesFile, file.error)
                                               + QStringLiteral(" It is left as it is."));
    } else {
        const QStringList lines = ParseHomePages(file.bytes);
        // Walked backwards because the last line belongs in the first row: lines A, B, C show as
        // C, B, A. saveHomePages turns the order round again, and both must change together.
        for (auto it = lines.crbegin(); it != lines.crend(); ++it)
            lvHomePages->addItem(*it);
    }
    homePagesChanged();
}

// Rewrites the whole file from the rows, bottom row first. A failed write is reported but the list
// keeps the change, so the next successful save includes it.
void TfrmOptions::saveHomePages()
{
    // A file that could not be read is not written over: what it holds would be lost.
    if (m_homePagesKept) {
        m_services.prompts->inform(this, UnreadableFileText(m_homePagesFile, tr("it could not be read"))
                                             + tr(" The change is not saved."));
        return;
    }
    QStringList lines;
    for (int i = lvHomePages->count() - 1; i >= 0; --i)
        lines << lvHomePages->item(i)->text();
    const FileWriteResult written = WriteFileAtomically(m_homePagesFile, SerializeLines(lines));
    if (!written.ok())
        m_services.prompts->inform(this, tr("\"%1\" could not be saved: %2.").arg(m_homePagesFile, written.error));
}

// Sets the delete buttons from the selection and the row count; to be called after each change of
// either.
void TfrmOptions::homePagesChanged()
{
    btnHPDelete->setEnabled(!lvHomePages->selectedItems().isEmpty());
    btnHPDeleteAll->setEnabled(lvHomePages->count() > 0);
}

void TfrmOptions::btnHPAddClick()
{
    const QString text = edtHomepages->text();
    if (text.trimmed().isEmpty())
        return;
    // One address a line: a line break pasted in would make two entries of the file.
    QString line = text.trimmed();
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Row 0 is the last line of the file, so a new address is appended there. Duplicates are not
    // looked for.
    lvHomePages->insertItem(0, line);
    homePagesChanged();
    saveHomePages();
}

void TfrmOptions::btnHPDeleteClick()
{
    const QList<QListWidgetItem*> selected = lvHomePages->selectedItems();
    if (selected.isEmpty())
        return;
    // Deleting a QListWidgetItem also takes it out of its list, so no takeItem is needed. The
    // pointers come from a separate list, which the removal does not disturb.
    qDeleteAll(selected);
    homePagesChanged();
    saveHomePages();
}

void TfrmOptions::btnHPDeleteAllClick()
{
    if (!m_services.prompts->askYesNo(this, MessageText("scfmClearHomePages")))
        return;
    lvHomePages->clear();
    saveHomePages();
    btnHPDelete->setEnabled(false);
    btnHPDeleteAll->setEnabled(false);
}

// Moves one row and saves. Both indexes count the rows before the move: in A, B, C, D, moving 0 to
// 2 leaves B, C, D, and inserting at 2 gives B, C, A, D, so the row ends at index 2 as asked.
void TfrmOptions::moveHomePage(int from, int to)
{
    const QString text = lvHomePages->item(from)->text();
    // takeItem hands ownership to the caller, hence the delete; the text was copied beforehand
    // because the item is gone after this.
    delete lvHomePages->takeItem(from);
    lvHomePages->insertItem(to, text);
    lvHomePages->setCurrentRow(to);
    homePagesChanged();
    saveHomePages();
}

// Handles focus loss of the list itself, and drag and drop on the other object it is called for.
// True means the event is used up here; false lets the widget handle it as usual.
bool TfrmOptions::homePagesEvent(QObject* watched, QEvent* event)
{
    if (watched == lvHomePages) {
        if (event->type() == QEvent::FocusOut)
            homePagesChanged();
        return false;
    }
    switch (event->type()) {
    case QEvent::DragEnter:
    // Enter and move events both derive from QDropEvent, so one cast serves the two cases. Both
    // have to be accepted for a drop to follow.
    case QEvent::DragMove: {
        // Only rows of the list itself are taken.
        auto* drag = static_cast<QDropEvent*>(event);
        if (drag->source() == lvHomePages)
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (drop->source() != lvHomePages) {
            drop->ignore();
            return true;
        }
        // The dragged row is taken to be the first selected one; with nothing selected the drop is
        // swallowed without a move.
        const QList<QListWidgetItem*> selected = lvHomePages->selectedItems();
        if (!selected.isEmpty()) {
            const QPoint at = drop->position().toPoint();
            const int dragged = lvHomePages->row(selected.first());
            // Over empty space itemAt gives null and row gives -1, which HomePageDropTarget takes
            // as "no row under the drop point".
            const int under = lvHomePages->row(lvHomePages->itemAt(at));
            // Compares the middle of the dragged row with the drop point, y growing downwards. It
            // matters just for drops on empty space.
            const bool above = lvHomePages->visualItemRect(selected.first()).center().y() < at.y();
            const int target = HomePageDropTarget(lvHomePages->count(), dragged, under, above);
            if (target >= 0)
                moveHomePage(dragged, target);
        }
        // The move is done here; the list's own drop would copy the row.
        drop->setDropAction(Qt::IgnoreAction);
        // If the drag ended as a move, the item view it started from would remove the selected
        // rows itself, and moveHomePage has just selected the moved row. The ignored action
        // prevents that.
        drop->accept();
        return true;
    }
    default:
        return false;
    }
}

// Copies the active document's address into the home-page box. Without a host or an address the
// button disables itself and the box keeps its text.
void TfrmOptions::btnUseCurrentClick()
{
    const std::optional<QString> address =
        m_services.host ? m_services.host->activeDocumentAddress() : std::optional<QString>();
    if (!address) {
        btnUseCurrent->setEnabled(false);
        return;
    }
    edtHomePage->setText(*address);
}

// ---------------------------------------------------------------------------------------------
// Recent pages: "recents.dat" holds title and address lines, oldest first; the list newest first.

void TfrmOptions::loadRecentPages()
{
    // The entries take two lines each, title then address, so saveRecentPages must write them in
    // pairs and in that order.
    LinesRead read = ReadLines(m_recentsFile, SessionLimits::kMaxRecentLines, true);
    if (read.status == FileStatus::Missing)
        return;
    lvRecentPages->clear();
    m_recentsKept = !read.readable();
    if (m_recentsKept) {
        ReportFileProblem(m_recentsFile, UnreadableFileText(m_recentsFile, read.error)
                                             + QStringLiteral(" It is left as it is."));
    } else {
        for (const RecentEntry& entry : RecentEntriesNewestFirst(read.lines)) {
            auto* item = new QTreeWidgetItem(lvRecentPages, {entry.title});
            // The address is kept as item data because just the title is shown; saveRecentPages
            // reads it back from this role.
            item->setData(0, Qt::UserRole, entry.address);
            item->setToolTip(0, entry.address);
        }
    }
    recentPagesChanged();
}

void TfrmOptions::saveRecentPages()
{
    // Here the unreadable file is left alone without a message, unlike in saveHomePages.
    if (m_recentsKept)
        return;
    QStringList lines;
    // From the bottom row up, since the file is oldest first: rows New, Old are written as Old's
    // title and address, then New's.
    for (int i = lvRecentPages->topLevelItemCount() - 1; i >= 0; --i) {
        const QTreeWidgetItem* item = lvRecentPages->topLevelItem(i);
        lines << item->text(0) << item->data(0, Qt::UserRole).toString();
    }
    if (!WriteLines(m_recentsFile, lines))
        m_services.prompts->inform(this, tr("\"%1\" could not be saved.").arg(m_recentsFile));
}

void TfrmOptions::recentPagesChanged()
{
    // The list is switched first because both buttons below depend on its enabled state: with
    // recent pages turned off, neither can be used even if rows are selected.
    lvRecentPages->setEnabled(chbEnableRecentPages->isChecked());
    btnRPDelete->setEnabled(lvRecentPages->isEnabled() && !lvRecentPages->selectedItems().isEmpty());
    btnRPDeleteAll->setEnabled(lvRecentPages->isEnabled() && lvRecentPages->topLevelItemCount() > 0);
}

void TfrmOptions::btnRPDeleteClick()
{
    const QList<QTreeWidgetItem*> selected = lvRecentPages->selectedItems();
    if (selected.isEmpty())
        return;
    // A QTreeWidgetItem removes itself from its tree when destroyed, so the rows vanish with the
    // objects.
    qDeleteAll(selected);
    recentPagesChanged();
    saveRecentPages();
}

void TfrmOptions::btnRPDeleteAllClick()
{
    if (!m_services.prompts->askYesNo(this, MessageText("scfmClearRecent")))
        return;
    lvRecentPages->clear();
    saveRecentPages();
    btnRPDelete->setEnabled(false);
    btnRPDeleteAll->setEnabled(false);
}

// ---------------------------------------------------------------------------------------------
// Pop-up sound and mail program

void TfrmOptions::soundStates(bool blocking, bool sound)
{
    // The sound box depends on blocking alone, while the file box and its buttons need both:
    // blocking on and sound off leaves just the check box usable.
    cbKPPlaySound->setEnabled(blocking);
    for (QWidget* w : {static_cast<QWidget*>(edtKPSoundFile), static_cast<QWidget*>(btnKPBrowse),
                       static_cast<QWidget*>(btnKPPlay)})
        w->setEnabled(blocking && sound);
}

void TfrmOptions::btnKPBrowseClick()
{
    if (!m_services.dialogs)
        return;
    const QStringList chosen = m_services.dialogs->openFiles(
        this, tr("Open"), QFileInfo(edtKPSoundFile->text()).absolutePath(), tr("Sound File (*.wav)"));
    // A cancelled dialog gives an empty list, and a path that is no existing file is dropped;
    // either way the old path stays.
    if (!chosen.isEmpty() && QFileInfo(chosen.first()).isFile())
        edtKPSoundFile->setText(chosen.first());
}

void TfrmOptions::btnBDefaultClick()
{
    chbStopAutoPopup->setChecked(true);
    for (QCheckBox* box : std::as_const(m_contentBoxes))
        box->setChecked(true);
}

// Lets the chosen radio button decide which field can be edited: id 1 the mail program and its
// browse button, id 2 the web mail address. Any other id, including -1 for none checked, disables
// both.
void TfrmOptions::mailStates()
{
    const int chosen = m_mail->checkedId();
    auto state = [this](QLineEdit* edit, bool on) {
        edit->setEnabled(on);
        QPalette p = edit->palette();
        p.setColor(QPalette::Base, palette().color(on ? QPalette::Base : QPalette::Button));
        edit->setPalette(p);
        // Switching a field off discards its text, so going from choice 1 to 2 and back leaves the
        // program path empty.
        if (!on)
            edit->clear();
    };
    state(edtEmailProgram, chosen == 1);
    btnEMailProgram->setEnabled(chosen == 1);
    state(edtWebMail, chosen == 2);
}

void TfrmOptions::btnEMailProgramClick()
{
    if (!m_services.dialogs)
        return;
    const QStringList chosen =
        m_services.dialogs->openFiles(this, tr("Open"), QString(), tr("EXE File (*.exe);;All Files (*)"));
    if (!chosen.isEmpty())
        edtEmailProgram->setText(chosen.first());
}

// ---------------------------------------------------------------------------------------------
// Clearing

void TfrmOptions::clearStates()
{
    PrivacyCleaner* cleaner = m_services.cleaner;
    bool any = false;
    // Box i stands for RecordKind(i), so the boxes must be created in the order of that enum. A
    // ticked box whose kind has no cleaner does not enable the button.
    for (int i = 0; i < m_clearBoxes.size(); ++i)
        any = any || (m_clearBoxes.at(i)->isChecked() && cleaner && cleaner->hasCleaner(RecordKind(i)));
    btnClearChecked->setEnabled(any);
    btnClearPassword->setEnabled(cleaner && cleaner->hasCleaner(RecordKind::FormPasswords));
    btnAddressDelete->setEnabled(m_services.registry);
}

void TfrmOptions::btnClearPasswordClick()
{
    PrivacyCleaner* cleaner = m_services.cleaner;
    if (!cleaner || !m_services.prompts->askYesNo(this, MessageText("scfmClearPassword")))
        return;
    if (cleaner->clear(RecordKind::FormPasswords))
        m_services.prompts->inform(this, MessageText("scfmPasswordCleared"));
    else
        m_services.prompts->inform(
            this, MessageText("sRecordsNotCleared").arg(QString::fromLatin1(InfoOf(RecordKind::FormPasswords).name)));
}

// Asks once, then clears the ticked kinds one by one. A failure does not stop the rest; the names
// of the failed kinds are gathered for a single message at the end.
void TfrmOptions::btnClearCheckedClick()
{
    PrivacyCleaner* cleaner = m_services.cleaner;
    if (!cleaner || !m_services.prompts->askYesNo(this, MessageText("scfmClearAllChecked")))
        return;
    QStringList failed;
    for (int i = 0; i < m_clearBoxes.size(); ++i) {
        const auto kind = RecordKind(i);
        if (!m_clearBoxes.at(i)->isChecked() || !cleaner->hasCleaner(kind))
            continue;
        if (!cleaner->clear(kind))
            failed << QString::fromLatin1(InfoOf(kind).name);
        // Reloaded whether or not the clearing succeeded, so that the dialog follows what is
        // stored.
        if (kind == RecordKind::TypedAddresses)
            loadTypedAddresses();
        else if (kind == RecordKind::RecentPages)
            loadRecentPages();
    }
    if (failed.isEmpty())
        m_services.prompts->inform(this, MessageText("scfmAllCheckedCleared"));
    else
        m_services.prompts->inform(this, MessageText("sRecordsNotCleared").arg(failed.join(QStringLiteral(", "))));
}

void TfrmOptions::loadTypedAddresses()
{
    // Emptied before the registry check, so without a registry no stale addresses remain in the
    // box.
    cbTypedAddress->clear();
    if (!m_services.registry)
        return;
    cbTypedAddress->addItems(TypedAddresses(m_services.registry).load());
    if (cbTypedAddress->count() > 0)
        cbTypedAddress->setCurrentIndex(0);
}

void TfrmOptions::btnAddressDeleteClick()
{
    if (!m_services.registry || cbTypedAddress->currentText().isEmpty() || cbTypedAddress->currentIndex() < 0)
        return;
    const TypedAddresses typed(m_services.registry);
    QStringList list = typed.load();
    const QString address = cbTypedAddress->currentText();
    // The entry shown, by its place; the registry is read again in case the list changed.
    const int at = cbTypedAddress->currentIndex();
    // The place is tried first so that the right one of two equal entries goes: in a, b, a with
    // the last chosen, index 2 is removed, where removeOne would take the first. If the list has
    // shifted, the first equal entry goes, or none if it is no longer there.
    if (at < list.size() && list.at(at) == address)
        list.removeAt(at);
    else
        list.removeOne(address);
    typed.save(list);
    // Fills the box again from the registry, so its indexes match the stored list for the next
    // deletion.
    loadTypedAddresses();
}

// ---------------------------------------------------------------------------------------------
// File types and protocols

void TfrmOptions::loadFileGroups()
{
    // All three functions are needed, the same condition saveFileGroups tests, so boxes that could
    // not be acted on are disabled and unticked.
    const bool wired = m_services.ownsGroup && m_services.registerGroup && m_services.handBackGroup;
    for (int i = 0; i < m_fileBoxes.size(); ++i) {
        QCheckBox* box = m_fileBoxes.at(i);
        box->setEnabled(wired);
        box->setChecked(wired && m_services.ownsGroup(WebFileGroup(i)));
    }
    btnSetDefaultBrowser->setEnabled(bool(m_services.registerAll) && bool(m_services.ownsGroup));
}

// Registers the ticked groups and gives back the unticked ones the program still holds, in
// WebFileGroup order. The loop counts to kWebFileGroups, so m_fileBoxes must hold a box for each
// group.
void TfrmOptions::saveFileGroups()
{
    if (!m_services.ownsGroup || !m_services.registerGroup || !m_services.handBackGroup)
        return;
    QString problem;
    for (int i = 0; i < kWebFileGroups; ++i) {
        const auto group = WebFileGroup(i);
        if (m_fileBoxes.at(i)->isChecked()) {
            m_services.registerGroup(group);
            // Asked right after each registration, as the answer concerns the last one. The first
            // problem found is kept and the remaining groups are still gone through.
            if (problem.isEmpty() && m_services.registrationProblem)
                problem = m_services.registrationProblem();
        }
        // Only what the program holds is given back: a type another program took since stays
        // with that program.
        else if (m_services.ownsGroup(group))
            m_services.handBackGroup(group);
    }
    // Told once, however many groups it kept from being taken.
    if (!problem.isEmpty())
        m_services.prompts->inform(this, problem);
}

// Registers everything at once, without waiting for OK, and shows either the problem or the
// confirmation before the boxes are refreshed.
void TfrmOptions::btnSetDefaultBrowserClick()
{
    if (!m_services.registerAll || !m_services.ownsGroup)
        return;
    m_services.registerAll();
    const QString problem = m_services.registrationProblem ? m_services.registrationProblem() : QString();
    m_services.prompts->inform(this, problem.isEmpty() ? MessageText("scfmSetDefault") : problem);
    // Every box shows what the program holds now, the web archives' too: a box left as it was
    // would give its types straight back at the next OK.
    for (int i = 0; i < kWebFileGroups; ++i)
        m_fileBoxes.at(i)->setChecked(m_services.ownsGroup(WebFileGroup(i)));
}
