#include "pages/PopupBlocker.h"

#include "app/CommandTable.h"
#include "app/EnableTimer.h"
#include "app/SettingsStore.h"
#include "pages/PageManager.h"
#include "pages/StatusView.h"
#include "pages/TfrmPage.h"
#include "platform/Engine.h"

#include <QFileInfo>
#include <QLabel>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

namespace {
// Black first and last: the count ends the flash as it was.
const QColor kFlash[10] = {Qt::black,         QColor(0xff, 0, 0), QColor(0, 0xff, 0), QColor(0xff, 0, 0xff),
                           QColor(0, 0, 0xff), QColor(0xff, 0, 0), QColor(0, 0xff, 0), QColor(0xff, 0, 0xff),
                           QColor(0, 0, 0xff), Qt::black};
}  // namespace

QColor PopupBlocker::FlashColour(int step)
{
    return (step >= 0 && step <= 9) ? kFlash[step] : QColor(Qt::black);
}

PopupBlocker::PopupBlocker(PageManager& pages, UserActions& actions, StatusView& status, QTimer* timerPopup,
                           QObject* parent)
    : QObject(parent), m_pages(pages), m_actions(actions), m_status(status), m_timerPopup(timerPopup),
      m_play([this] { playRefusalSound(); })
{
    connect(m_timerPopup, &QTimer::timeout, this, &PopupBlocker::TimerPopupTimer);
}

PopupBlocker::~PopupBlocker() = default;

void PopupBlocker::LoadSettings()
{
    m_playSound = ReadBool("KPPlaySound");
    setSoundFile(ReadSetting("KPSound"));
}

void PopupBlocker::playSoundFile(const QString& file)
{
    setSoundFile(file);
    if (m_play)
        m_play();
}

void PopupBlocker::setSoundFile(const QString& file)
{
    m_soundFile = file;
    if (m_player)
        WavPlayer();
}

QSoundEffect* PopupBlocker::WavPlayer()
{
    if (!m_player) {
        m_player = new QSoundEffect(this);
        m_player->setObjectName("WavPlayer");
    }
    // A file that is not there stays silent; the player is not even asked to decode it.
    const QUrl source = QFileInfo::exists(m_soundFile) ? QUrl::fromLocalFile(m_soundFile) : QUrl();
    if (m_player->source() != source)
        m_player->setSource(source);
    return m_player;
}

void PopupBlocker::registerCommands(CommandTable& commands)
{
    commands.onExecute("actBlock", [this, &commands] { actBlockExecute(commands["actBlock"]->isChecked()); });
    commands.onUpdate("actBlock", [this](QAction& a) { a.setChecked(m_pages.stopAutoPopup()); });
    commands.onExecute("actKPPlaySound",
                       [this, &commands] { actKPPlaySoundExecute(commands["actKPPlaySound"]->isChecked()); });
    commands.onUpdate("actKPPlaySound", [this](QAction& a) { a.setChecked(m_playSound); });
    commands.onExecute("actPopupForeground",
                       [this, &commands] { actPopupForegroundExecute(commands["actPopupForeground"]->isChecked()); });
    commands.onUpdate("actPopupForeground", [this](QAction& a) { a.setChecked(m_pages.popupForeground()); });
}

void PopupBlocker::actBlockExecute(bool on)
{
    m_pages.setStopAutoPopup(on);
    WriteSetting("StopAutoPopup", YesNo(on));
}

void PopupBlocker::actKPPlaySoundExecute(bool on)
{
    m_playSound = on;
    m_status.setSoundOn(on);
    WriteSetting("KPPlaySound", YesNo(on));
}

void PopupBlocker::actPopupForegroundExecute(bool on)
{
    m_pages.setPopupForeground(on);
    WriteSetting("PopupForeground", YesNo(on));
}

int PopupBlocker::blockedCount() const
{
    return m_status.stopperText().trimmed().toInt();
}

Engine* PopupBlocker::WBNewWindow2(TfrmPage* page, const NewWindowRequest& request)
{
    const MiddleClick middle = m_actions.takeMiddleClick();
    // The engine opens links in new pages on a middle click by itself. When the user turned
    // that off, its request is no pop-up of the page: nothing opens and nothing is counted.
    const bool fromMiddleClick = request.kind == NewWindowRequest::Kind::BackgroundTab && request.userInitiated;
    if (middle == MiddleClick::Ignore && fromMiddleClick)
        return nullptr;

    Situation s;
    s.pageClosing = !page || page->IsPageClosing();
    s.stopAutoPopup = m_pages.stopAutoPopup();
    s.userClick = m_actions.userClick();
    s.contextMenu = m_actions.contextMenuOpen();
    if (!Allows(s)) {
        refuse();
        return nullptr;
    }

    m_actions.ClearUserAction();
    const bool mayComeToFront = !(middle == MiddleClick::Behind && fromMiddleClick);
    TfrmPage* created = m_pages.CreatePage(true, mayComeToFront);
    return created ? created->WB() : nullptr;
}

void PopupBlocker::refuse()
{
    const int count = blockedCount() + 1;
    m_status.setStopperText(QString::number(count) + QLatin1Char(' '));
    if (m_playSound && m_play)
        m_play();
    m_flashStep = 1;
    EnableTimer(m_timerPopup);
}

void PopupBlocker::playRefusalSound()
{
    // No file or no audio device: the player stays silent.
    if (!QFileInfo::exists(m_soundFile))
        return;
    // A player made just now plays once the file is loaded.
    if (QSoundEffect* player = WavPlayer(); !player->source().isEmpty())
        player->play();
}

void PopupBlocker::StopSound()
{
    if (m_player)
        m_player->stop();
}

void PopupBlocker::TimerPopupTimer()
{
    if (m_flashStep >= 1 && m_flashStep <= 9) {
        m_status.setStopperColour(FlashColour(m_flashStep));
        ++m_flashStep;
        return;
    }
    m_timerPopup->stop();
}
