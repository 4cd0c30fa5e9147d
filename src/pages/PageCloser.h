// Closes pages several at a time: Close All, Close All Except, Close Checked. The pages close
// from the event loop once the command has returned; around their closes the bulk-close flag
// holds, so that the recent pages are saved and their menu rebuilt once, at the end.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class CommandTable;
class PageManager;
class Prompts;
class QWidget;
class TfrmPage;

class PageCloser : public QObject {
    Q_OBJECT
public:
    // Lists the pages and returns the ones checked; nothing when cancelled.
    using CheckedDialog =
        std::function<std::optional<QList<TfrmPage*>>(const QList<TfrmPage*>& pages, QWidget* parent)>;

    PageCloser(PageManager& pages, Prompts& prompts, QObject* parent = nullptr);

    // ConfirmCloseAll, ConfirmCloseExcept.
    void LoadSettings();
    void registerCommands(CommandTable& commands);

    // Asks first when ConfirmCloseAll is on; false when the user said No.
    bool closeAll();
    // Closes every page but `keep`, asking `question` first when ConfirmCloseExcept is on.
    void closeAllExcept(TfrmPage* keep, const QString& question);
    // Shows the close-checked dialog and closes the pages checked in it.
    void closeChecked();
    // The close-checked dialog; tests answer it themselves.
    void setCheckedDialog(CheckedDialog dialog) { m_checkedDialog = std::move(dialog); }

signals:
    // Several pages have closed (also when none of them was left to close).
    void severalPagesClosed();

private:
    // Closes the pages in this order.
    void closePages(const QList<TfrmPage*>& pages);

    PageManager& m_pages;
    Prompts& m_prompts;
    CheckedDialog m_checkedDialog;
    bool m_confirmCloseAll = true;
    bool m_confirmCloseExcept = true;
};
