// The running copy's lock and its local socket.

#include "qt/running_copy.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QThread>

#include "shell/instance_name.h"

namespace dialvane {
namespace {

const QByteArray Request = "show\n";
const QByteArray Answer = "shown\n";
// A request is one short line; anything longer is not ours.
constexpr qint64 MaxLine = 64;
// How long a later start waits for a running copy that is still coming up.
constexpr qint64 HandOverWaitMs = 5000;
constexpr int RetryMs = 50;
constexpr int SocketWaitMs = 2000;

// True when the running copy answered that it has shown itself. A copy
// that is going away may still have its socket but never answers; asking a
// busy copy twice only shows it twice.
bool AskToShow(const QString& socketPath) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(SocketWaitMs)) return false;
    socket.write(Request);
    socket.waitForBytesWritten(SocketWaitMs);
    while (!socket.canReadLine() && socket.waitForReadyRead(SocketWaitMs)) {
    }
    return socket.canReadLine() && socket.readLine(MaxLine) == Answer;
}

}  // namespace

RunningCopy::RunningCopy(const std::optional<std::string>& settingsPath) {
    if (!settingsPath) return;
    const auto folder = RunningCopyFolder();
    if (!folder) return;
    const std::string base = *folder + "/" + InstanceName(*settingsPath);
    lock_.emplace(base + ".lock");
    socketPath_ = QString::fromStdString(base + ".socket");
}

RunningCopy::Outcome RunningCopy::Claim() {
    if (!lock_ || !lock_->Usable()) return Outcome::Run;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (lock_->TryTake()) return Outcome::Run;
        if (AskToShow(socketPath_)) return Outcome::HandedOver;
        if (waited.hasExpired(HandOverWaitMs)) return Outcome::NoAnswer;
        QThread::msleep(RetryMs);
    }
}

void RunningCopy::Listen(std::function<void()> show) {
    if (!lock_ || !lock_->Held()) return;
    show_ = std::move(show);
    // A socket left by a killed copy; only the holder of the lock may take it away.
    QLocalServer::removeServer(socketPath_);
    if (!server_.listen(socketPath_)) return;
    QObject::connect(&server_, &QLocalServer::newConnection, &server_, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) Serve(socket);
    });
}

void RunningCopy::Serve(QLocalSocket* socket) {
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > MaxLine) socket->abort();
            return;
        }
        if (socket->readLine(MaxLine) != Request) {
            socket->abort();
            return;
        }
        if (show_) show_();
        socket->write(Answer);
        socket->disconnectFromServer();
    });
}

}  // namespace dialvane
