#include "single_instance.h"

#include "core/app/settings.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const char* const raiseMessage = "raise\n";

#ifdef Q_OS_UNIX

// A folder of this user's that no one else may enter: a real folder (not a link), owned by this
// user, of mode 0700.
bool _isPrivateFolder(const QString& folder)
{
    struct stat st;
    return ::lstat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & 07777) == 0700;
}

// Makes the folder when it is missing; one of this user's with other rights is set to 0700. False
// when the name is taken by anything else (another user's folder, a link, a file).
bool _makePrivateFolder(const QString& folder)
{
    QDir().mkpath(QFileInfo(folder).absolutePath());
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st;
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if ((st.st_mode & 07777) != 0700 && ::chmod(path.constData(), 0700) != 0)
        return false;
    return _isPrivateFolder(folder);
}

// Where the lock and the socket live: the user's runtime folder when it is private (after su it
// may still be the other user's), else a private folder of the program's in the temporary
// folder, else one in the user's cache (when another user took that name in the temporary
// folder first). Empty when there is none.
QString _privateFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && _isPrivateFolder(runtime))
        return runtime;
    const QString candidates[] = {
        QDir::tempPath() + QStringLiteral("/quillory-") + QString::number(::geteuid()),
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
            QStringLiteral("/quillory-runtime")};
    for (const QString& folder : candidates) {
        if (QDir::isAbsolutePath(folder) && _makePrivateFolder(folder))
            return folder;
    }
    return {};
}

// Whether the entry at path is of that kind and this user's own.
bool _ownEntry(const QString& path, mode_t kind)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 &&
           (st.st_mode & S_IFMT) == kind && st.st_uid == ::geteuid();
}

#endif

} // namespace

SingleInstance::SingleInstance(const QString& storeFile, QObject* parent) : QObject(parent)
{
    Settings store;
    store.storeFile = storeFile;
    // The user's name keeps two users' programs apart where the names are shared (pipes on
    // Windows); on Unix the folder is the user's own.
    const QByteArray id =
        (store.storePath() + u'\n' + qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME")))
            .toUtf8();
    key_ = QStringLiteral("quillory-") +
           QString::fromLatin1(
               QCryptographicHash::hash(id, QCryptographicHash::Sha256).toHex().left(20));
#ifdef Q_OS_UNIX
    folder_ = _privateFolder();
    if (!folder_.isEmpty())
        serverName_ = folder_ + u'/' + key_ + QStringLiteral(".socket");
#else
    folder_ = QDir::tempPath();
    serverName_ = key_;
#endif
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::claim()
{
    if (folder_.isEmpty()) {
        qWarning("No private folder for the lock of the preferences (XDG_RUNTIME_DIR, %s); "
                 "starting without looking for another Quillory",
                 qPrintable(QDir::tempPath()));
        return true;
    }
    const QString lockFile = folder_ + u'/' + key_ + QStringLiteral(".lock");
#ifdef Q_OS_UNIX
    // Only this user's own lock counts; anything else there is removed.
    if (QFileInfo::exists(lockFile) || QFileInfo(lockFile).isSymLink()) {
        if (!_ownEntry(lockFile, S_IFREG) && !QFile::remove(lockFile)) {
            qWarning("A lock that is not this user's is in the way (%s); starting anyway",
                     qPrintable(lockFile));
            return true;
        }
    }
#endif
    lock_ = std::make_unique<QLockFile>(lockFile);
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
        // The lock cannot be made: better two windows than none.
        return true;
    }
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(serverName_); // left behind by a program that did not end cleanly
    if (!server_->listen(serverName_)) {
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
#ifdef Q_OS_UNIX
    // Never a socket of another user's: that program is not this user's Quillory.
    if (!_ownEntry(serverName_, S_IFSOCK))
        return false;
#endif
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (!socket.waitForConnected(500))
        return false;
#ifdef Q_OS_LINUX
    struct ucred peer {};
    socklen_t size = sizeof peer;
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
        peer.uid != ::geteuid())
        return false;
#endif
    socket.write(raiseMessage);
    if (!socket.waitForBytesWritten(1000))
        return false;
    // Wait until the other side has read it and hung up, so that the message is not lost when
    // this program ends.
    socket.waitForDisconnected(1000);
    return true;
}
