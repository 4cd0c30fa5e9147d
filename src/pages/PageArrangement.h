// How the page windows lie in the page area: cascaded, tiled, all maximised, minimised or
// restored, and the system buttons that act on the maximised page. Pages hidden behind a
// maximised active page stop rendering.
#pragma once

class CommandTable;
class PageManager;
class TfrmPage;

class PageArrangement {
public:
    explicit PageArrangement(PageManager& pages);

    void registerCommands(CommandTable& commands);

    void cascade();
    void tileHorizontally();
    void tileVertically();
    void maximiseAll();
    void minimiseAll();
    void restoreAll();
    // Every maximised page leaves its maximised state; OpenMax does not change.
    void unmaximiseAll();

    // Pages hidden behind a maximised active page stop rendering; the others show again. Runs
    // after every activation and arrangement, once for many requests.
    void updateCoveredPages();

private:
    // The first page in z-order that is maximised, shown and not closing.
    TfrmPage* maximisedPage() const;

    PageManager& m_pages;
    bool m_coverUpdatePending = false;
};
