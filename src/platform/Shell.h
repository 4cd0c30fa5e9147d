// The desktop shell: Internet-shortcut files (INI text: [InternetShortcut] URL=...).
#pragma once

#include <QString>

// The address an Internet-shortcut file points to; empty when it cannot be read.
QString ReadInternetShortcut(const QString& path);
