/*
 * Holds the screen saver off by means of a cookie: the constructor sends Inhibit and returns, the
 * reply stores the cookie later from the event loop, and the destructor hands it back with
 * UnInhibit. Until the reply comes, and after an error, the cookie is 0.
 */
#include "pages/stage/screen_awake.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

const QString service = QStringLiteral("org.freedesktop.ScreenSaver");
const QString path = QStringLiteral("/org/freedesktop/ScreenSaver");

} // namespace

ScreenAwake::ScreenAwake(const QString& reason, QObject* parent) : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Asked without waiting: a slow or missing service never holds up the screen it is for.
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, service, "Inhibit");
    call << QCoreApplication::applicationName() << reason;
    // The call gives up after 2000 ms. The watcher is a child of this object and goes with it, so
    // no reply reaches a destroyed object.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        const QDBusPendingReply<quint32> reply = *w;
        w->deleteLater();
        if (reply.isError())
            return;
        cookie_ = reply.value();
    });
}

ScreenAwake::~ScreenAwake()
{
    if (cookie_ == 0)
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, service, "UnInhibit");
    call << cookie_;
    QDBusConnection::sessionBus().call(call, QDBus::NoBlock);
}
