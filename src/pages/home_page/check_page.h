#pragma once

#include "core/library/library_check.h"

#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

// The check of the active song folder, over the window like the settings: what needs mending,
// grouped, each finding a row that leads to its place (a setlist line, a song, a book). The check
// reads the folder on a thread of its own; the screen says so meanwhile.
class LibraryCheckPage : public QWidget {
    Q_OBJECT
public:
    LibraryCheckPage(const QString& folder, const songfile::ReadOptions& options,
                     QWidget* parent = nullptr);
    ~LibraryCheckPage() override;

    bool isChecking() const { return checking_; }
    QTreeWidget* findings() const { return tree_; }
    QLabel* status() const { return status_; }

signals:
    // The back arrow or Escape.
    void closed();
    // A finding was chosen: the entry of a setlist, songs of the song list, a book.
    void setlistEntryChosen(const QString& setlist, int entry);
    void songsChosen(const QStringList& fileNames);
    void bookChosen(const QString& book);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void start();
    void showReport(const std::optional<check::Report>& report);
    void choose(QTreeWidgetItem* item);

    QString folder_;
    songfile::ReadOptions options_;
    QLabel* status_;
    QTreeWidget* tree_;
    bool checking_ = false;
    // What stops the running check when the screen goes.
    std::shared_ptr<LoadControl> control_;
};
