#include "app/EnableTimer.h"

#include <QTimer>

void EnableTimer(QTimer* timer)
{
    if (!timer->isActive())
        timer->start();
}
