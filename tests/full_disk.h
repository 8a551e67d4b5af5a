#pragma once

// A full disk for tests of what a write does when space runs out. As root a small tmpfs is
// mounted over a folder and filled to its last byte; where mounting is refused, a limit on the
// size of the files this process writes makes every longer write fail the same way.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

class FullDisk {
public:
    // Covers folder (made when missing) with the small file system until the object goes.
    explicit FullDisk(const QString& folder) : path_(QFile::encodeName(folder))
    {
        QDir().mkpath(folder);
        mounted_ = ::mount("tmpfs", path_.constData(), "tmpfs", 0, "size=256k") == 0;
    }
    ~FullDisk()
    {
        release();
        if (mounted_)
            ::umount2(path_.constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool mounted() const { return mounted_; }

    // From now on a write of more than fileLimit bytes fails: the file system has no free byte
    // left, or (without the mount) no file may grow beyond fileLimit.
    void fill(qint64 fileLimit = 16)
    {
        if (mounted_) {
            QFile filler(QFile::decodeName(path_) + QStringLiteral("/.filler"));
            if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
                qFatal("cannot fill the test file system");
            const QByteArray block(4096, 'x');
            while (filler.write(block) == block.size()) {
            }
            while (filler.write(block.constData(), 1) == 1) {
            }
            filled_ = true;
            return;
        }
        ::getrlimit(RLIMIT_FSIZE, &old_);
        ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = old_;
        limit.rlim_cur = rlim_t(fileLimit);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        limited_ = true;
    }

    // Frees the space again.
    void release()
    {
        if (filled_)
            QFile::remove(QFile::decodeName(path_) + QStringLiteral("/.filler"));
        if (limited_)
            ::setrlimit(RLIMIT_FSIZE, &old_);
        filled_ = limited_ = false;
    }

private:
    QByteArray path_;
    bool mounted_ = false;
    bool filled_ = false;
    bool limited_ = false;
    struct rlimit old_ {};
};

// A folder where nothing can be written: as root a read-only file system is mounted over it;
// otherwise the folder loses its write permission, which only root would pass.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& folder) : path_(QFile::encodeName(folder))
    {
        QDir().mkpath(folder);
        mounted_ = ::mount("tmpfs", path_.constData(), "tmpfs", MS_RDONLY, "size=64k") == 0;
        if (!mounted_)
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    }
    ~ReadOnlyFolder()
    {
        if (mounted_)
            ::umount2(path_.constData(), MNT_DETACH);
        else
            QFile::setPermissions(QFile::decodeName(path_),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // False where neither works (root without the right to mount).
    bool refusesWrites() const { return mounted_ || ::geteuid() != 0; }

private:
    QByteArray path_;
    bool mounted_ = false;
};
