// The commands and queries on an engine's document: editing, Save As through the profile's
// common dialogs, Properties through its prompts, the engine's find, the shell's scripts, the
// text size as zoom levels and the titles of the travel list.
#pragma once

#include "platform/Engine.h"

class EngineProfile;
class QWebEnginePage;

class EngineDocumentCommands {
public:
    EngineDocumentCommands(EngineProfile& profile, QWebEnginePage* page) : m_profile(profile), m_page(page) {}

    void edit(Engine::EditCommand command);
    // Asks where on behalf of `engine`, which may go while it asks.
    void saveAs(Engine* engine);
    // Shows the page's name, address and size on behalf of `engine`, once the engine has the size.
    void properties(Engine* engine);
    void findText(const QString& text, int flags, Engine::FindCallback done);
    void runShellScript(const QString& script, Engine::ScriptCallback done);

    // Text size levels 0 to 4 as zoom factors of the page.
    int zoomLevel() const;
    void setZoomLevel(int level);

    // The travel list's titles, nearest first; an entry without a title shows its address.
    QStringList backTitles() const;
    QStringList forwardTitles() const;

private:
    EngineProfile& m_profile;
    QWebEnginePage* m_page;
};
