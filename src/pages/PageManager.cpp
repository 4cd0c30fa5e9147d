#include "pages/PageManager.h"

void PageManager::OpenText(const QString& text)
{
    // The page windows arrive with the engine; until then a text is only announced.
    emit textOpened(text);
}
