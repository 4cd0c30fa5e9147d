#include "mainwindow/AutoHideBars.h"

namespace {
// How near the window's edge the pointer must come to bring the bars back.
constexpr int kTopReach = 10;
constexpr int kBottomReach = 8;
// How near their inner edge the pointer may come over the bars before they go on a PDF page.
constexpr int kTopPdfMargin = 12;
constexpr int kBottomPdfMargin = 4;
}  // namespace

AutoHideChange DecideAutoHide(const AutoHideInput& in)
{
    using Dock = AutoHideChange::Dock;
    AutoHideChange change;
    auto hideUnless = [](bool blocked) { return blocked ? Dock::Keep : Dock::Hide; };

    if (in.topAutoHides) {
        if (in.overTop) {
            // Over the top bars the bottom bars are left alone.
            if (in.topShown && in.y > in.topEdge - kTopPdfMargin && in.pdfPage)
                change.top = hideUnless(in.topBlocked);
            return change;
        }
        if (in.y <= kTopReach && !in.topShown)
            change.top = Dock::Show;
        else if (in.topShown && in.y > in.topEdge)
            change.top = hideUnless(in.topBlocked);
    }

    if (in.bottomAutoHides) {
        if (in.overBottom) {
            if (in.bottomShown && in.y < in.bottomEdge + kBottomPdfMargin && in.pdfPage)
                change.bottom = hideUnless(in.bottomBlocked);
            return change;
        }
        if (in.y >= in.height - kBottomReach && !in.bottomShown)
            change.bottom = Dock::Show;
        else if (in.bottomShown && in.y < in.bottomEdge)
            change.bottom = hideUnless(in.bottomBlocked);
    }
    return change;
}

bool IsPdfAddress(const QString& address)
{
    return address.indexOf(QLatin1String(".pdf"), 0, Qt::CaseInsensitive) >= 5;
}
