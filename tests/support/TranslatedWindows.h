// Every window of the program that a language file translates, in one table: the English file
// is written from these windows, and the tests translate each of them. A new window is one row.
#pragma once

#include "support/ProgramParts.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class DefaultBrowser;
class TfrmOrvexBrowser;
class XdgRegistration;

// A main window on a temporary profile with scripted services, for the windows that need one.
class TranslationHost : public ProgramParts {
public:
    TranslationHost();
    ~TranslationHost();
    TranslationHost(const TranslationHost&) = delete;
    TranslationHost& operator=(const TranslationHost&) = delete;

    // Makes the program folder's "Lang" folder; its path with a trailing slash.
    QString languageFolder();
    // The main window the other windows are made for, made on first use, in the language
    // current then. The settings store is open while the host lives.
    TfrmOrvexBrowser& mainWindow();
    // A registration with the desktop on folders of the temporary profile, for the question
    // whether the program is to be the default browser.
    DefaultBrowser& defaultBrowser();

private:
    std::unique_ptr<TfrmOrvexBrowser> m_window;
    std::unique_ptr<XdgRegistration> m_xdg;
    std::unique_ptr<DefaultBrowser> m_defaultBrowser;
};

struct TranslatedWindow {
    const char* name;  // the window's objectName: its section of the language file
    std::function<std::unique_ptr<QWidget>(TranslationHost&)> make;
};

// The windows, the main window first (its row makes a main window of its own).
const std::vector<TranslatedWindow>& TranslatedWindows();
