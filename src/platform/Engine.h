// One HTML engine instance: the widget that shows a page, the operations the shell calls on it,
// and its events as signals. The program uses the Qt WebEngine implementation; tests a scripted one.
#pragma once

#include <QIcon>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <utility>

class Engine;

// A page asks for a new window (a script's window.open, a link with a target, a middle click).
struct NewWindowRequest {
    enum class Kind { Window, Tab, BackgroundTab, Dialog };
    Kind kind = Kind::Window;
    QUrl url;                    // may be empty: the engine navigates the new window afterwards
    QRect geometry;              // requested by the script, when it gave one
    bool userInitiated = false;  // the engine's own view of it; the shell's user-action flags decide
};

class Engine : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // Answers a new-window request at once: the engine of a new page, which the engine then
    // navigates, or nullptr to refuse it.
    using NewWindowHandler = std::function<Engine*(const NewWindowRequest&)>;
    void setNewWindowHandler(NewWindowHandler handler) { m_newWindow = std::move(handler); }

    // Navigation.
    virtual void navigate(const QString& text) = 0;
    virtual void goBack() = 0;
    virtual void goForward() = 0;
    virtual void goHome() = 0;  // the engine's start page
    virtual void refresh() = 0;
    virtual void refreshBypassingCache() = 0;
    virtual void stop() = 0;
    // Travels through the history by a relative offset (-2: two entries back).
    virtual void travel(int offset) = 0;
    // Replaces the document with an empty one.
    virtual void loadBlank() = 0;

    // State.
    virtual QString locationUrl() const = 0;
    virtual QString locationName() const = 0;
    virtual bool busy() const = 0;
    virtual bool hasDocument() const = 0;
    // Titles of the back and forward entries, nearest first.
    virtual QStringList backTitles() const = 0;
    virtual QStringList forwardTitles() const = 0;

    // Host settings, applied to what is downloaded after they are set.
    virtual void setDownloadControl(int mask) = 0;
    virtual int downloadControl() const = 0;
    virtual void setFormsAutoComplete(bool on) = 0;
    virtual bool formsAutoComplete() const = 0;

    // Document commands.
    enum class EditCommand { Cut, Copy, Paste, SelectAll };
    virtual void edit(EditCommand command) = 0;
    virtual void saveAs() = 0;
    virtual void print(bool withDialog) = 0;
    virtual void pageSetup() = 0;
    virtual void printPreview() = 0;
    virtual void properties() = 0;
    virtual void find() = 0;
    // Keyboard focus into the document.
    virtual void activateDocument() = 0;

    // Text size as zoom levels, 2 the normal size; the range is lowest and highest level.
    virtual int zoomLevel() const { return m_zoomLevel; }
    virtual void setZoomLevel(int level) { m_zoomLevel = level; }
    virtual std::pair<int, int> zoomRange() const { return {0, 4}; }
    // Decodes the current document again in the character set (e.g. "windows-1251").
    virtual void reloadWithCharset(const QString& charset) { m_charset = charset; }
    QString lastCharset() const { return m_charset; }
    // A page hidden behind another stops rendering until it shows again.
    virtual void setCovered(bool covered) { m_covered = covered; }
    bool covered() const { return m_covered; }
    // A page left unused behind others for long is frozen, and later discarded, when the engine
    // recommends it (nothing playing, no form being filled in); it keeps its address and title and
    // loads again when it is shown.
    virtual void setDiscardWhenUnused(bool on) { m_discardWhenUnused = on; }
    bool discardWhenUnused() const { return m_discardWhenUnused; }

    // Find and highlight on the page: the engine's own find with its result, and the shell's
    // scripts, run in a world apart from the page's scripts (they run with the page's scripts
    // switched off, and the page's scripts cannot see or change them). The program's engine
    // answers later, from the event loop; an engine without them answers at once with nothing.
    struct FindResult {
        int matches = 0;      // occurrences in the document
        int activeMatch = 0;  // the one now found, from 1 in document order; 0 when none
    };
    enum FindFlag { FindBackward = 0x1, FindCaseSensitively = 0x2 };
    using FindCallback = std::function<void(const FindResult&)>;
    // An empty text ends the find and leaves the occurrence found last selected.
    virtual void findText(const QString& text, int flags, FindCallback done)
    {
        Q_UNUSED(text);
        Q_UNUSED(flags);
        if (done)
            done(FindResult{});
    }
    using ScriptCallback = std::function<void(const QVariant&)>;
    // done gets the script's value, an invalid one when the script failed or the page went.
    virtual void runShellScript(const QString& script, ScriptCallback done)
    {
        Q_UNUSED(script);
        if (done)
            done(QVariant());
    }

signals:
    void titleChanged(const QString& title);
    // The page's own icon (its favicon); a null icon when the page has none.
    void iconChanged(const QIcon& icon);
    void statusTextChanged(const QString& text);
    void progressChanged(int progress, int maximum);
    // 1: navigate forward, 2: navigate back.
    void commandStateChanged(int command, bool enabled);
    void downloadBegin();
    void downloadComplete();
    void beforeNavigate(const QString& address);
    // The top-level document only; frames inside the page do not report here.
    void navigateComplete(const QString& address);
    void documentComplete();
    void windowSetLeft(int x);
    void windowSetTop(int y);
    void windowSetWidth(int width);
    void windowSetHeight(int height);
    void windowSetResizable(bool resizable);
    // -1 none, 0 an ordinary site, above 0 a secure one (6: strong encryption).
    void secureLockIconChanged(int state);
    void contextMenuShown();
    // A script called window.close(), or the page was opened only for a download that now runs:
    // the engine's own close is refused; the page decides.
    void closeQuery();
    void quit();

protected:
    Engine* requestNewWindow(const NewWindowRequest& request)
    {
        return m_newWindow ? m_newWindow(request) : nullptr;
    }

private:
    NewWindowHandler m_newWindow;
    int m_zoomLevel = 2;
    QString m_charset;
    bool m_covered = false;
    bool m_discardWhenUnused = false;
};

// Makes engines for new pages; the program's makes Qt WebEngine views on the shared profile.
class EngineFactory {
public:
    virtual ~EngineFactory() = default;
    virtual Engine* createEngine(QWidget* parent) = 0;
};
