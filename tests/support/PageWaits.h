// What the tests of pages share: a page's engine as the test's factory made it, and waits for a
// page's title.
#pragma once

#include "pages/TfrmPage.h"
#include "platform/WebEngineView.h"
#include "support/ScriptedEngine.h"
#include "support/Waits.h"

#include <QString>
#include <QTest>

// The page's engine under the scripted engine factory.
inline ScriptedEngine* engineOf(TfrmPage* page)
{
    return qobject_cast<ScriptedEngine*>(page->WB());
}
// The page's engine under the program's own engine.
inline WebEngineView* viewOf(TfrmPage* page)
{
    return qobject_cast<WebEngineView*>(page->WB());
}

inline bool waitForTitle(TfrmPage* page, const QString& title)
{
    return QTest::qWaitFor([&] { return page->caption() == title; }, kWait);
}
inline bool waitForTitle(WebEngineView& view, const QString& title)
{
    return QTest::qWaitFor([&] { return view.locationName() == title; }, kWait);
}
// The same wait on the event loop alone, for tests that act within the user-action window.
inline bool spinForTitle(TfrmPage* page, const QString& title)
{
    return spinUntil([&] { return page->caption() == title; });
}
