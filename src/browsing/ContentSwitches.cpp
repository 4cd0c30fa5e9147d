#include "browsing/ContentSwitches.h"

#include "app/CommandTable.h"
#include "app/SettingsStore.h"
#include "pages/PageManager.h"
#include "pages/TfrmPage.h"
#include "platform/DownloadControl.h"
#include "platform/Engine.h"
#include "platform/EngineControls.h"

#include <iterator>
#include <utility>

namespace {
using S = ContentSwitchState;

// A switch of the mask: the flags it adds when on and those it adds when off.
struct MaskSwitch {
    const char* command;
    const char* key;
    bool S::*flag;
    int whenOn;
    int whenOff;
};

// In the order the commands stand in the Tools menu.
const MaskSwitch kMaskSwitches[] = {
    {"actAllowPictures", "ShowPictures", &S::showPictures, DLCTL_DLIMAGES, 0},
    {"actAllowSounds", "PlaySounds", &S::playSounds, DLCTL_BGSOUNDS, 0},
    {"actAllowVideos", "PlayVideos", &S::playVideos, DLCTL_VIDEOS, 0},
    // ActiveX's three flags come and go together, the silent flag included.
    {"actEnableActiveX", "EnableActiveX", &S::enableActiveX, 0,
     DLCTL_NO_RUNACTIVEXCTLS | DLCTL_NO_DLACTIVEXCTLS | DLCTL_SILENT},
    {"actEnableScripts", "EnableScripts", &S::enableScripts, 0, DLCTL_NO_SCRIPTS},
    {"actEnableJavaApplets", "EnableJavaApplets", &S::enableJavaApplets, 0, DLCTL_NO_JAVA},
};
}  // namespace

int DownloadControlMask(const ContentSwitchState& state)
{
    int mask = 0;
    for (const auto& s : kMaskSwitches)
        mask |= state.*s.flag ? s.whenOn : s.whenOff;
    return mask;
}

ContentSwitchState StoredContentSwitches()
{
    ContentSwitchState state;
    state.webPageAutoComplete = ReadBool("WebPageAutoComplete");
    state.allowFlash = ReadBool("AllowFlash");
    for (const auto& s : kMaskSwitches)
        state.*s.flag = ReadBool(QString::fromLatin1(s.key));
    return state;
}

ContentSwitches::ContentSwitches(PageManager& pages, CommandTable& commands, EngineControls* engine, QObject* parent)
    : QObject(parent), m_pages(pages), m_commands(commands), m_engine(engine), m_mask(DownloadControlMask(m_state))
{
}

void ContentSwitches::registerCommands()
{
    for (int i = 0; i < int(std::size(kMaskSwitches)); ++i)
        m_commands.onExecute(kMaskSwitches[i].command, [this, i] { execute(i); });
    m_commands.onExecute("actAllowFlash", [this] {
        m_state.allowFlash = m_commands["actAllowFlash"]->isChecked();
        WriteSetting("AllowFlash", YesNo(m_state.allowFlash));
        setFlash(m_state.allowFlash);
    });
}

void ContentSwitches::execute(int index)
{
    const MaskSwitch& which = kMaskSwitches[index];
    // The command has flipped its mark already: the mark is the new state.
    const bool on = m_commands.action(QString::fromLatin1(which.command))->isChecked();
    m_state.*which.flag = on;
    WriteSetting(QString::fromLatin1(which.key), YesNo(on));
    m_mask = (m_mask & ~(which.whenOn | which.whenOff)) | (on ? which.whenOn : which.whenOff);
    // Every open page takes the mask for what it downloads from now on; none is reloaded.
    m_pages.setDownloadControlFlags(m_mask);
}

void ContentSwitches::setFlash(bool allowed)
{
    if (!m_engine)
        return;
    if (allowed)
        m_engine->UnregisterFlashFilter();
    else
        m_engine->RegisterFlashFilter();
}

void ContentSwitches::LoadSettings()
{
    // A change of any switch but Flash since the last load reloads the pages.
    const std::pair<const char*, bool S::*> compared[] = {
        {"WebPageAutoComplete", &S::webPageAutoComplete}, {"ShowPictures", &S::showPictures},
        {"PlayVideos", &S::playVideos}, {"PlaySounds", &S::playSounds}, {"EnableActiveX", &S::enableActiveX},
        {"EnableScripts", &S::enableScripts}, {"EnableJavaApplets", &S::enableJavaApplets}};
    bool changed = false;
    for (const auto& [key, flag] : compared) {
        if (ReadBool(QString::fromLatin1(key)) != m_state.*flag) {
            changed = true;
            break;
        }
    }

    m_state = StoredContentSwitches();

    for (const auto& s : kMaskSwitches)
        m_commands.action(QString::fromLatin1(s.command))->setChecked(m_state.*s.flag);
    m_commands["actAllowFlash"]->setChecked(m_state.allowFlash);

    // After every load the filter is registered exactly while Flash is forbidden.
    setFlash(m_state.allowFlash);

    m_mask = DownloadControlMask(m_state);
    m_pages.setDownloadControlFlags(m_mask);
    m_pages.setFormsAutoComplete(m_state.webPageAutoComplete);
    if (!changed)
        return;
    for (TfrmPage* page : m_pages.pagesInZOrder())
        if (!page->WB()->locationUrl().isEmpty())
            page->WB()->refresh();
}

bool ContentSwitches::UnregisterFlashFilter()
{
    return m_engine && m_engine->UnregisterFlashFilter();
}
