// Clearing the traces browsing leaves: the typed addresses, the recent pages, the auto-complete
// passwords and form data, cookies, the history of visited sites, the temporary files and the
// search keywords. Each store is cleared by a cleaner its owner gives; this component asks, runs
// them from the Clear Records menu, all at once, and the chosen ones when the program ends.
#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <functional>

class CommandTable;
class Prompts;
class QWidget;

// In the order of the menu, of Clear All Records and of the clearing at exit.
enum class RecordKind { TypedAddresses, RecentPages, FormPasswords, Cookies, History, TemporaryFiles, SearchKeywords };
inline constexpr int kRecordKinds = 7;

// Clears one store; true when it was cleared, false when it could not be.
using RecordCleaner = std::function<bool()>;

struct RecordKindInfo {
    const char* command;      // the Clear Records command
    const char* question;     // the message key of its question
    const char* exitKey;      // the setting that chooses it for the clearing at exit
    const char* name;         // what a notice calls the store
};
const RecordKindInfo& InfoOf(RecordKind kind);

class PrivacyCleaner : public QObject {
    Q_OBJECT
public:
    PrivacyCleaner(CommandTable& commands, Prompts& prompts, QWidget* window, QObject* parent = nullptr);

    // A store's cleaner. Until a kind has one, its command stays disabled and the other
    // clearings pass it over.
    void setCleaner(RecordKind kind, RecordCleaner cleaner);
    bool hasCleaner(RecordKind kind) const { return bool(m_cleaners[index(kind)]); }
    // The single command of a kind that asks by itself runs this instead of the question and
    // the cleaner (the recent pages).
    void setCommand(RecordKind kind, std::function<void()> command);
    // What the single command does after its store was cleared (the history panel reloads);
    // Clear All Records leaves it out.
    void setAfterCommand(RecordKind kind, std::function<void()> after);

    // AlwaysClearWhenExit and the keys of the kinds chosen for it.
    void LoadSettings();
    bool clearsAtExit(RecordKind kind) const { return m_alwaysClearWhenExit && m_atExit[index(kind)]; }

    // Runs the kind's cleaner: false without one or when it failed.
    bool clear(RecordKind kind) const;
    // The single command: asks, clears, says when it failed (and that the temporary files went).
    void actClearExecute(RecordKind kind);
    // Asks once, clears every store in order, then says what was cleared.
    void actClearAllExecute();
    // The chosen stores, in order, without a question or a notice. A store that fails does not
    // keep the later ones from being cleared. The kinds that failed.
    QList<RecordKind> ClearAtExit() const;

private:
    static int index(RecordKind kind) { return int(kind); }

    CommandTable& m_commands;
    Prompts& m_prompts;
    QWidget* m_window;
    std::array<RecordCleaner, kRecordKinds> m_cleaners;
    std::array<std::function<void()>, kRecordKinds> m_singleCommands;
    std::array<std::function<void()>, kRecordKinds> m_afterCommands;
    std::array<bool, kRecordKinds> m_atExit{};
    bool m_alwaysClearWhenExit = false;
};
