// The page images shown on the tabs: image 9 is a page at rest, images 1 to 8 are the eight steps
// of loading progress, image 0 is loading without a progress figure. 16 x 16, drawn once.
#pragma once

#include <QIcon>
#include <QPixmap>

inline constexpr int PageImageCount = 10;
inline constexpr int PageImageLoading = 0;
inline constexpr int PageImageAtRest = 9;
inline constexpr int PageImageSize = 16;

// Image index of the page image list; an index outside 0..9 is clamped into it.
// Needs the GUI application to exist.
const QPixmap& PageImage(int index);

// The picture of a page that has no icon of its own: the desktop theme's web document, else the
// page at rest.
QIcon PageDocumentIcon();
