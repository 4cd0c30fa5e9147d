// Where problems with the program's own files reach the user: a settings file that could not be
// read, a list that could not be saved on a full disk. Each one is printed on the standard error
// at once; while a window is attached it is also shown in that window's status text, and the
// first one of the run in a message box that does not block the window (later ones join it while
// it is open). Problems told while no window is attached wait for the next window.
#pragma once

#include <QLabel>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>

class FileProblemNotices : public QObject {
    Q_OBJECT
public:
    // Becomes the file-problem handler until destroyed.
    FileProblemNotices();
    ~FileProblemNotices() override;

    // The window (and its status text) that shows problems from now on; problems told before
    // are shown once the event loop runs. nullptr detaches: problems go to the standard error only.
    void attach(QWidget* window, QLabel* statusText);
    void detach() { attach(nullptr, nullptr); }

    // The box of this run, while it is open.
    QMessageBox* messageBox() const { return m_box; }

private:
    void tell(const QString& message);
    void show(const QString& message);
    void showPending();

    QPointer<QWidget> m_window;
    QPointer<QLabel> m_statusText;
    QPointer<QMessageBox> m_box;
    bool m_boxShown = false;
    QStringList m_pending;
};
