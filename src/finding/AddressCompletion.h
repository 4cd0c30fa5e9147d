// The rules that turn what the user typed in the address bar into the address to open, and
// the suggestions offered while typing. Pure text rules: the keyword add-in is asked through a
// function, so tables of cases test them without a library or a window.
#pragma once

#include "platform/KeywordAddIn.h"

#include <Qt>
#include <QString>
#include <QStringList>
#include <functional>

// Asks the keyword add-in whether it resolves a text; empty means no add-in.
using KeywordCheckFunction = std::function<KeywordAddIn::Check(const QString&)>;

// The completion on Enter, in its order: leading spaces, then enclosing double quotes go; Ctrl
// (without Shift) wraps the text as "http://www." + text + ".com", else Alt as ".net"; then the
// scheme: "http://" goes in front unless the add-in claims the text (or is present but
// unusable) or the text is a network path, a drive path, has a scheme, or is a local path.
QString CompleteTypedAddress(const QString& text, Qt::KeyboardModifiers modifiers,
                             const KeywordCheckFunction& keywordCheck = {});

// A local path of this platform: absolute ("/...") or in the home folder ("~", "~/...").
// Such a text is opened as a file whether or not it exists yet, as a drive path would be.
bool IsLocalPath(const QString& text);
// "~" and "~/..." made absolute with the home folder, after the leading spaces and quotes that
// opening drops anyway; any other text comes back unchanged.
QString ExpandHomeFolder(const QString& text, const QString& homeFolder);

// Where an address from the address bar, Go, the clipboard or the quick search opens: a new
// page when NewAddress is on, when no page is open, or when Shift is held.
bool OpensInNewPage(bool newAddressSetting, bool pageOpen, Qt::KeyboardModifiers held);

// Suggestions for the typed text from the candidates (typed addresses, then history), in their
// order and without repeats: a candidate matches when it, or what follows its scheme and a
// "www.", begins with the text, without regard to case.
QStringList AddressSuggestions(const QString& typed, const QStringList& candidates, int limit);
