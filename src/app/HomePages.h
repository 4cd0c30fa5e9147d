// "homepages.dat": the extra home pages, one address a line, in the order the Home menu lists
// them from the last line up.
#pragma once

#include <QByteArrayView>
#include <QStringList>

// The addresses of the file's text: each line as UTF-8, spaces around it dropped, blank lines
// left out.
QStringList ParseHomePages(QByteArrayView bytes);
