// Climbing a site: the host of an address, whether it has a parent, and the parent itself.
// Pure text rules, shared by the Up button and its menu and by the web search.
#pragma once

#include <QString>
#include <QStringList>

// The host name of an address ("a.b.c" of "http://a.b.c/x"), or empty when it names none.
QString HostOfURL(const QString& address);
// Whether UpOneLevel has somewhere to go from the address.
bool CanGoUp(const QString& address);
// The next address up: the folder above, then the site's "www" name; empty at the top.
QString UpOneLevel(const QString& address);
// Every address above this one, nearest first.
QStringList UpLevels(const QString& address);
