// Every window of the program in English and in German at the default font: no label, button,
// check box or list box shows less than its whole text. Each page of a window's page controls is
// walked, and the main window with each section of its side panel open.
#include "support/FileBytes.h"
#include "support/TranslatedWindows.h"

#include "app/CommandTable.h"
#include "app/InterfaceLanguage.h"
#include "app/MessageTexts.h"
#include "app/SettingsStore.h"
#include "mainwindow/TfrmOrvexBrowser.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Measures, in pixels, the text of each visible widget against the room the widget has, and
// reports the texts that are cut. FitOf does the measuring for one widget; CutTexts applies it to
// a whole window and, page by page, to its stacked widgets, collecting one line per cut text. The
// test runs once per language file, which is copied and made current before the first window is
// built.
const QString kShipped = QStringLiteral(ORVEX_LANG_FOLDER);

// The text as it shows: an "&" marks the access key, "&&" is one ampersand.
QString Shown(const QString& text)
{
    // "Save && &Close" gives "Save & Close": an "&" is skipped and the character after it is taken
    // unexamined, so a pair leaves one. An "&" at the very end has nothing to mark and stays.
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        out += text.at(i);
    }
    return out;
}

int TextWidth(const QWidget* w, const QString& text)
{
    return w->fontMetrics().horizontalAdvance(Shown(text));
}

// What a widget's text needs and what it has, in pixels; nothing for widgets without such a text.
struct Fit {
    int needs = 0;
    int has = 0;
    QString text;
};

// A text is cut when needs exceeds has. Widget kinds without a branch here give nothing and so are
// never reported.
std::optional<Fit> FitOf(QWidget* w)
{
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->text().isEmpty() || label->textFormat() == Qt::RichText || !label->pixmap().isNull())
            return std::nullopt;
        // A wrapped label can break its lines, so what can run short is the height at its present
        // width.
        if (label->wordWrap())
            return Fit{label->heightForWidth(label->width()), label->height(), label->text()};
        return Fit{label->sizeHint().width(), label->width(), label->text()};
    }
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        auto* box = static_cast<QAbstractButton*>(w);
        if (box->text().isEmpty())
            return std::nullopt;
        // A box whose text breaks into lines needs its longest word across and its lines down.
        if (box->hasHeightForWidth()) {
            // The width comes first because heightForWidth would not reveal a single word wider
            // than the box.
            if (box->minimumSizeHint().width() > box->width())
                return Fit{box->minimumSizeHint().width(), box->width(), box->text()};
            return Fit{box->heightForWidth(box->width()), box->height(), box->text()};
        }
        return Fit{box->sizeHint().width(), box->width(), box->text()};
    }
    if (auto* button = qobject_cast<QPushButton*>(w)) {
        if (button->text().isEmpty())
            return std::nullopt;
        QStyleOptionButton option;
        option.initFrom(button);
        option.rect = button->rect();
        // The bare text is compared with the room inside the frame. The size hint also counts
        // padding, and would report buttons whose text still shows whole.
        const int room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
        int needs = TextWidth(button, button->text());
        if (!button->icon().isNull())
            needs += button->iconSize().width() + 4;
        if (button->menu())
            needs += button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, button);
        return Fit{needs, room, button->text()};
    }
    if (auto* tool = qobject_cast<QToolButton*>(w)) {
        if (tool->text().isEmpty() || tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return std::nullopt;
        return Fit{tool->sizeHint().width(), tool->width(), tool->text()};
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // What a user types (addresses, keywords) is theirs; the program's own lists must fit.
        if (combo->isEditable() || combo->count() == 0)
            return std::nullopt;
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.rect = combo->rect();
        option.editable = false;
        const int room =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width();
        // Only the widest entry counts: with a room of 90 and entries of 70, 120 and 110, the
        // result is needs 120, has 90.
        Fit widest{0, room, QString()};
        for (int i = 0; i < combo->count(); ++i) {
            // An "&" in a list entry is drawn as it stands, so the text is measured without Shown.
            int needs = combo->fontMetrics().horizontalAdvance(combo->itemText(i));
            if (!combo->itemIcon(i).isNull())
                needs += combo->iconSize().width() + 4;
            if (needs > widest.needs)
                widest = Fit{needs, room, combo->itemText(i)};
        }
        return widest;
    }
    return std::nullopt;
}

void Settle()
{
    // Handling one round of events can post further ones, such as layout requests; the repeats let
    // those run too.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

class CutTexts {
public:
    explicit CutTexts(QWidget* window) : m_window(window) {}

    // Every text of the window as it is now.
    void check()
    {
        // Sizes are right only once the layouts pending after a page switch or an opened section
        // have run.
        Settle();
        QList<QWidget*> widgets = m_window->findChildren<QWidget*>();
        // findChildren leaves out the window itself.
        widgets.prepend(m_window);
        for (QWidget* w : std::as_const(widgets)) {
            // Widgets on a page that is not current count as hidden here, which is why walkPages
            // has to turn the pages.
            if (!w->isVisibleTo(m_window) || w->width() <= 0)
                continue;
            const std::optional<Fit> fit = FitOf(w);
            if (!fit || fit->needs <= fit->has)
                continue;
            const QString line = QStringLiteral("%1 %2 \"%3\": needs %4, has %5")
                                     .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
                                          fit->text)
                                     .arg(fit->needs)
                                     .arg(fit->has);
            // Each check scans the whole window, so a cut text outside the pages turns up again on
            // every page.
            if (!m_found.contains(line))
                m_found << line;
        }
    }
    // Each page of every page control in scope, nested ones within their page.
    void walkPages(QWidget* scope)
    {
        for (QStackedWidget* stack : scope->findChildren<QStackedWidget*>()) {
            // The search also finds stacks inside pages; those wait for the recursive call, made
            // while their page is current.
            if (nestedIn(stack, scope))
                continue;
            const int current = stack->currentIndex();
            for (int i = 0; i < stack->count(); ++i) {
                stack->setCurrentIndex(i);
                check();
                walkPages(stack->widget(i));
            }
            // The stack goes back to its first page, so later checks see the window as it was.
            stack->setCurrentIndex(current);
        }
    }
    QStringList found() const { return m_found; }

private:
    static bool nestedIn(QWidget* stack, QWidget* scope)
    {
        // The search upwards stops at scope, so stacks enclosing scope do not count.
        for (QWidget* w = stack->parentWidget(); w && w != scope; w = w->parentWidget())
            if (qobject_cast<QStackedWidget*>(w))
                return true;
        return false;
    }

    // Not owned; the window must outlive this object.
    QWidget* m_window;
    QStringList m_found;
};

// The reset sits in a destructor so that it also runs when a failed ASSERT leaves the test early.
struct EnglishAfterwards {
    ~EnglishAfterwards()
    {
        SetCurrentLanguageFile(QString::fromLatin1(kEnglishLanguageFile));
        RestoreDefaultMessageTexts();
    }
};

}  // namespace

class TextFit : public ::testing::TestWithParam<const char*> {};

TEST_P(TextFit, EveryWindowShowsItsWholeTexts)
{
    // Declared before host, and so destroyed after it.
    const EnglishAfterwards english;
    TranslationHost host;
    const QString language = QString::fromLatin1(GetParam());
    // QFile::copy does not overwrite, so the target folder must not hold this file yet.
    ASSERT_TRUE(QFile::copy(kShipped + "/" + language, host.languageFolder() + language));
    SetCurrentLanguageFile(language);
    host.ctx.languageFile = language;
    WriteSetting("StartsWithHomePage", "no");
    QDir().mkpath(host.profile.folder() + "Favorites");

    for (const TranslatedWindow& row : TranslatedWindows()) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<QWidget> window = row.make(host);
        window->show();
        CutTexts texts(window.get());
        if (auto* main = qobject_cast<TfrmOrvexBrowser*>(window.get())) {
            // Running out of the ten seconds ends the test for this language, with the remaining
            // windows unchecked.
            ASSERT_TRUE(QTest::qWaitFor([main] { return main->startupComplete(); }, 10000));
            // Each section of the side panel in turn, at the panel's first width.
            for (const char* section : {"actSearchBand", "actFavoritesBand", "actHistoryBand"}) {
                main->commands().runUpdates();
                main->commands()[section]->trigger();
                texts.check();
                texts.walkPages(main);
            }
        } else {
            texts.check();
            texts.walkPages(window.get());
        }
        // EXPECT lets the remaining windows be checked after a failure. For the main window the
        // list covers all three sections.
        EXPECT_TRUE(texts.found().isEmpty()) << "cut: \n" << texts.found().join("\n").toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFit, ::testing::Values("eng.lng", "ger.lng"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // "eng.lng" becomes "eng": test names may not contain a dot, and they
                             // must differ, so a new file needs its own first three letters.
                             return std::string(info.param).substr(0, 3);
                         });
