// The access keys the program gives menu items of its own while the interface is English: an
// item that shows a command's caption, and whose caption has no access key, gets one, the first
// letter of the caption that no item of its menu has taken as its key. With another language
// every caption is exactly what the language file says.
//
// A command is one QAction however many menus show it, so its key is free in all of them. Only
// the menus given to GiveAccessKeys (the menu bar's tree) give keys; toolbar buttons and other
// menus show the command's caption as it was given (CommandCaption).
#pragma once

#include <QString>
#include <QStringList>

class QAction;
class QWidget;

// The dynamic property by which an item says that it takes its caption from a command and may
// get an access key: set on every command of the command table; false switches it off.
inline constexpr const char* kAutoAccessKeyProperty = "orvexAutoAccessKey";

// The rule: `caption` with "&" before its first letter a to z (compared in lower case) that is
// the access key of none of `captions`; unchanged when it has an access key already or no
// letter is free. "&&" is a literal ampersand, never a key.
QString WithAccessKey(const QString& caption, const QStringList& captions);
// Whether the caption has an access key of its own ("&" before a character other than "&").
bool HasAccessKey(const QString& caption);

// The menu (or menu bar) whose items get access keys while the interface is English: those it
// holds now, those added to it later (a rebuilt menu) and those whose caption changes.
void GiveAccessKeys(QWidget* menu);

// Brings every item of those menus in line with AutomaticAccessKeys(): each gets its key, or
// loses the one it was given. Called where a translation ends.
void UpdateAccessKeys();

// The caption the item was given, without the access key added to it: what a toolbar button
// shows, what names a skin, what the English language file holds.
QString CommandCaption(const QAction& action);
