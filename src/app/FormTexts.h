// The texts of a window that an interface language file replaces, found by walking the window's
// objects by their objectName. The same walk lists the texts (to write the English file) and
// replaces them (to translate the window), so the two never disagree about a key.
//
// Keys, Name being an object's objectName and N a decimal number:
//   "Caption"          the window's title
//   Name_C / Name_H    the caption (text, title) and the hint (tool tip and status tip) of an
//                      action, menu, button, label, group box, toolbar, tab page or other control
//                      (what is typed in an edit box that lists its entries, as the address box,
//                      is the user's: only its hint is translated)
//   Name + "Item" + N  item N of a combo box, list or tree with items (N from 0)
//   Name + "Column" + N  the heading of column N of a list or tree whose headings show (N from 0)
//   Name + N           entry N of a string list (N from 0)
//   Name + "LINE" + N  paragraph N of a multi-line text box (N from 1)
#pragma once

#include <QList>
#include <QString>

class LanguageFile;
class QObject;
class QWidget;

// The dynamic property by which an object says which of its texts are the window's own:
//   "none"     it shows the texts of a command it is bound to, or the user's data: left alone;
//   "caption"  its caption is its own, its hint is its command's.
// Objects without it are translated by their kind. Objects without an objectName, and Qt's own
// parts ("qt_..."), are never translated; a child window (objectName "Tfrm...") is a window of
// its own and is not walked into. The main window also owns the pop-up menus that have no
// parent window.
inline constexpr const char* kTranslateProperty = "orvexTranslate";

struct FormText {
    QString key;
    QString text;
};

// The window's own texts as a file restating them carries them, in walk order (the order the
// objects were made in), empty texts left out.
QList<FormText> CollectFormTexts(QWidget* form);

// Replaces the window's texts with those of section `section` of `file`: a key that is missing
// or empty leaves its text as it is; the lists end at their first missing item (the rest keep
// their texts), a string list holds exactly the entries the file has.
void ApplyFormTexts(QWidget* form, const LanguageFile& file, const QString& section);

// The objects whose texts the walk takes, the window first.
QList<QObject*> FormTextObjects(QWidget* form);
