#include "pages/TravelMenus.h"

#include "app/TextHelpers.h"
#include "pages/PageManager.h"
#include "pages/TfrmPage.h"
#include "platform/Engine.h"

#include <QMenu>

TravelMenus::TravelMenus(PageManager& pages, QObject* parent)
    : QObject(parent), m_pages(pages), m_back(new QMenu), m_forward(new QMenu)
{
    m_back->setObjectName("mBack");
    m_forward->setObjectName("mForward");
}

TravelMenus::~TravelMenus()
{
    delete m_back;
    delete m_forward;
}

void TravelMenus::rebuildBack(const QStringList& titles)
{
    fill(m_back, titles, -1);
}

void TravelMenus::rebuildForward(const QStringList& titles)
{
    fill(m_forward, titles, 1);
}

void TravelMenus::fill(QMenu* menu, const QStringList& titles, int direction)
{
    menu->clear();
    for (int i = 0; i < titles.size(); ++i) {
        QAction* item = menu->addAction(ShortenForMenu(WithoutDirectionControls(titles.at(i)), 40));
        connect(item, &QAction::triggered, this, [this, i, direction] {
            if (TfrmPage* page = m_pages.activePage())
                page->WB()->travel(direction * (i + 1));
        });
    }
}
