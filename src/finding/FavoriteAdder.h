// Adding a favorite: the add dialog proposes a name and a folder, and the favorite is written
// there under a name no other entry of the folder has.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class FavoritesModel;
class FavoritesMonitor;
class FileDialogs;
class Prompts;
class QWidget;

// What the add-favorite dialog is given and gives back.
struct AddFavoriteRequest {
    QString name;        // proposed, then chosen
    QString folderPath;  // the folder it goes into, absolute
};

class FavoriteAdder : public QObject {
    Q_OBJECT
public:
    struct Services {
        FavoritesModel* model = nullptr;
        FavoritesMonitor* monitor = nullptr;
        Prompts* prompts = nullptr;
        FileDialogs* dialogs = nullptr;
        QWidget* window = nullptr;  // the owner of the dialog
    };
    explicit FavoriteAdder(Services services, QObject* parent = nullptr);

    // The dialog proposes the title (the address when empty) in `folderPath`; the user may
    // choose another folder inside the Favorites folder.
    void ShowAddFavoriteDialog(const QString& title, const QString& url, const QString& folderPath);
    // Runs the dialog; tests replace it. True when the user chose a name and a folder.
    using AddDialog = std::function<bool(QWidget* parent, AddFavoriteRequest& request)>;
    void setAddDialog(AddDialog dialog) { m_addDialog = std::move(dialog); }
    // The file of the favorite added last.
    QString lastAdded() const { return m_lastAdded; }

private:
    void tell(const QString& text) const;

    Services m_services;
    FavoritesModel& m_model;
    AddDialog m_addDialog;
    QString m_lastAdded;
};
