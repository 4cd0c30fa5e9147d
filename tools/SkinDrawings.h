// The pictures of the skins that come with the program, drawn here: dock backgrounds and button
// pictures made of simple shapes, written as a skin folder for the packer.
#pragma once

#include <QString>

// design: "default" (the stripes behind the built-in skins), "Ocean" or "Ember".
bool DrawSkinFolder(const QString& design, const QString& folder, QString* error);
