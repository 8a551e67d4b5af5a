#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

// One Quillory per preference store: two windows on the same store would overwrite each other's
// settings. The first program to start on a store holds a lock named after it and listens on a
// local socket; a later one asks it to come to the front and ends. On Unix both live in a folder
// only the user can enter (the runtime folder), so that no other user can keep the program from
// starting by making them first.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // storeFile: the preference file as given ("" for the platform's own store).
    explicit SingleInstance(const QString& storeFile, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this program is the one for its store (it listens from now on); false when
    // another one runs, which has been asked to come to the front.
    bool claim();

    // The store's own name for the lock and the socket.
    const QString& key() const { return key_; }

signals:
    // A later start asked for the window.
    void raiseRequested();

private:
    bool askRunning();

    QString key_;
    QString folder_;     // of the lock; empty when no private one could be found
    QString serverName_; // the socket's path (Unix) or the pipe's name
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};
