#include "single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSettings>
#include <QThread>

namespace {

// The path of the store, as the settings would open it.
QString _storePath(const QString& storeFile)
{
    if (!storeFile.isEmpty())
        return QFileInfo(storeFile).absoluteFilePath();
    return QSettings().fileName();
}

const char* const raiseMessage = "raise\n";

} // namespace

SingleInstance::SingleInstance(const QString& storeFile, QObject* parent) : QObject(parent)
{
    // The user's name keeps two users' programs apart where sockets are shared (/tmp, pipes).
    const QByteArray id = (_storePath(storeFile) + u'\n' +
                           qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME")))
                              .toUtf8();
    key_ = QStringLiteral("quillory-") +
           QString::fromLatin1(
               QCryptographicHash::hash(id, QCryptographicHash::Sha256).toHex().left(20));
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::claim()
{
    lock_ = std::make_unique<QLockFile>(QDir::temp().filePath(key_ + QStringLiteral(".lock")));
    lock_->setStaleLockTime(0); // a lock is stale only when its program is gone
    if (!lock_->tryLock(0)) {
        if (lock_->error() == QLockFile::LockFailedError) {
            // Another program holds the store. It may be starting still: give it a moment to
            // listen.
            const QDeadlineTimer deadline(3000);
            while (!deadline.hasExpired()) {
                if (askRunning())
                    return false;
                QThread::msleep(50);
            }
            qWarning("Another Quillory holds these preferences but does not answer; starting "
                     "anyway");
        }
        // The lock cannot be made (no temporary folder): better two windows than none.
        return true;
    }
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(key_); // left behind by a program that did not end cleanly
    if (!server_->listen(key_)) {
        qWarning("Could not listen for later starts: %s", qPrintable(server_->errorString()));
        return true;
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->canReadLine() && socket->readLine() == raiseMessage)
                    emit raiseRequested();
                socket->disconnectFromServer();
            });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    return true;
}

bool SingleInstance::askRunning()
{
    QLocalSocket socket;
    socket.connectToServer(key_);
    if (!socket.waitForConnected(500))
        return false;
    socket.write(raiseMessage);
    if (!socket.waitForBytesWritten(1000))
        return false;
    // Wait until the other side has read it and hung up, so that the message is not lost when
    // this program ends.
    socket.waitForDisconnected(1000);
    return true;
}
