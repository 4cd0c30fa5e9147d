// The side panel: the left-hand column of the main window with its three sections (search
// forms, favorites, history), one of them open and filling the column, the other two shrunk to
// their caption bars. It runs the section commands, follows the splitter beside it, records
// which section was open and restores it at the next start.
#pragma once

#include "pages/SideSections.h"

#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class CommandTable;
class QToolBar;
class QToolButton;
class QVBoxLayout;
class SideSplitter;

class SidePanel : public QWidget {
    Q_OBJECT
public:
    explicit SidePanel(QWidget* parent = nullptr);

    // Binds the caption bars and the section commands, and follows the splitter's drags and
    // button; fitPages re-fits the page area after the column changed.
    void attach(SideSplitter& splitter, CommandTable& commands, std::function<void()> fitPages);

    // The contents of a section; until one is given, the section holds an empty placeholder.
    // The panel takes ownership.
    void setSectionWidget(SideSection section, QWidget* content);
    QWidget* sectionWidget(SideSection section) const;

    // Open the column on one section. They do not restore a collapsed splitter: the commands do.
    void ShowSearchBand();
    void ShowFavoritesBand();
    void ShowHistoryBand();
    void showSection(SideSection section);

    // The section commands: the open section's closes the column, another's opens it there.
    void actBandExecute(SideSection section);
    // A section command is checked exactly while the column is open on its section.
    bool bandChecked(SideSection section) const;
    // The section that fills the column, while the column is open.
    std::optional<SideSection> openSection() const;
    bool columnOpen() const;

    // The start-up restore from SideBar and the section keys.
    void RestoreAtStartup();

    // HideSplitter as the settings load read it.
    void setHideSplitter(bool on) { m_hideSplitter = on; }
    bool hideSplitter() const { return m_hideSplitter; }
    // A change of HideSplitter applied at once: with the column closed, the splitter and the
    // column disappear, or stand at the window's left edge.
    void HideSplitterChanged(bool on);

private:
    struct Section {
        QWidget* panel = nullptr;
        QToolBar* caption = nullptr;
        QToolButton* item = nullptr;
        QWidget* body = nullptr;
        QVBoxLayout* bodyLayout = nullptr;
        QWidget* content = nullptr;
    };
    Section& section(SideSection s) { return m_sections[std::size_t(s)]; }
    const Section& section(SideSection s) const { return m_sections[std::size_t(s)]; }
    void buildSection(SideSection s, const char* panelName, const char* captionName);
    void arrange(SideSection open);
    void writeOpenSection(SideSection open);
    void reopenBySettings();
    void columnClosed();
    void dfsSplitterMoved();
    void dfsSplitterMaximize();
    void syncChecks();
    void fitPages();

    SideSplitter* m_splitter = nullptr;
    CommandTable* m_commands = nullptr;
    std::function<void()> m_fitPages;
    QVBoxLayout* m_layout = nullptr;
    std::array<Section, 3> m_sections;
    std::optional<SideSection> m_open;
    bool m_hideSplitter = true;
};
