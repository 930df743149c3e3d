// The running copy's lock, its socket and the little talk between a later
// start and the running gauge: "show <display>" answered by "shown <display>".

#include "qt/running_copy.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <vector>

#include "linux/local_socket.h"
#include "shell/instance_name.h"

namespace dialvane {
namespace {

const QByteArray Request = "show ";
const QByteArray Answer = "shown ";
// A line longer than this is not ours.
constexpr qint64 MaxLine = 512;
// How long a later start waits for a running copy that is still coming up.
constexpr qint64 HandOverWaitMs = 5000;
constexpr int RetryMs = 50;
constexpr int SocketWaitMs = 2000;

// The text after `head` on a whole line, or nullopt.
std::optional<std::string> After(const QByteArray& head, const QByteArray& line) {
    if (!line.startsWith(head) || !line.endsWith('\n')) return std::nullopt;
    return line.mid(head.size(), line.size() - head.size() - 1).toStdString();
}

// Where this start's gauge would listen: the session's private folder for
// sockets, else beside the settings file, which only its user can write.
std::vector<std::string> SocketPathsFor(const std::string& realSettingsPath) {
    std::vector<std::string> paths;
    if (const auto folder = RunningCopyFolder())
        paths.push_back(*folder + "/" + InstanceName(realSettingsPath) + ".socket");
    paths.push_back(realSettingsPath + ".socket");
    return paths;
}

}  // namespace

bool SameDisplay(const std::string& a, const std::string& b) {
    // The screen number after the display's does not make another display.
    const auto plain = [](std::string d) {
        if (d.rfind("unix:", 0) == 0) d.erase(0, 4);
        const auto colon = d.rfind(':');
        const auto dot = d.find('.', colon == std::string::npos ? 0 : colon);
        if (colon != std::string::npos && dot != std::string::npos) d.erase(dot);
        return d;
    };
    return plain(a) == plain(b);
}

RunningCopy::RunningCopy(const std::string& settingsPath, std::string display)
    : settingsPath_(RealSettingsPath(settingsPath)),
      display_(std::move(display)),
      lock_(settingsPath_) {}

ClaimResult RunningCopy::Claim() {
    if (!lock_.Usable()) return {ClaimOutcome::NoLock, lock_.Problem()};
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (lock_.TryTake()) return {ClaimOutcome::Run, ""};
        if (AskToShow()) {
            if (SameDisplay(shownOn_, display_)) return {ClaimOutcome::HandedOver, ""};
            return {ClaimOutcome::ShownElsewhere, shownOn_};
        }
        if (waited.hasExpired(HandOverWaitMs)) return {ClaimOutcome::NoAnswer, ""};
        QThread::msleep(RetryMs);
    }
}

// True when the running copy answered that it has shown itself. A copy
// that is going away may still have its socket but never answers; asking a
// busy copy twice only shows it twice.
bool RunningCopy::AskToShow() {
    // Where the holder said it listens; a holder that could not say (a lock
    // file that cannot be written) listens where this session would.
    UniqueFd fd;
    if (const auto recorded = lock_.Recorded()) {
        fd = ConnectTo(*recorded);
    } else {
        for (const auto& path : SocketPathsFor(settingsPath_)) {
            if ((fd = ConnectTo(path))) break;
        }
    }
    // Only a gauge of this user is asked, or believed.
    if (!fd || !PeerIsThisUser(fd.get())) return false;
    QLocalSocket socket;
    if (!socket.setSocketDescriptor(fd.release())) return false;
    socket.write(Request + QByteArray::fromStdString(display_) + "\n");
    socket.waitForBytesWritten(SocketWaitMs);
    while (!socket.canReadLine() && socket.waitForReadyRead(SocketWaitMs)) {
    }
    if (!socket.canReadLine()) return false;
    const auto shownOn = After(Answer, socket.readLine(MaxLine));
    if (!shownOn) return false;
    shownOn_ = *shownOn;
    return true;
}

void RunningCopy::Listen(std::function<void()> show) {
    if (!lock_.Held()) return;
    show_ = std::move(show);
    for (const auto& path : SocketPathsFor(settingsPath_)) {
        UniqueFd fd = ListenAt(path);
        if (!fd || !server_.listen(qintptr(fd.get()))) continue;
        fd.release();
        lock_.Record(path);
        break;
    }
    if (!server_.isListening()) return;
    QObject::connect(&server_, &QLocalServer::newConnection, &server_, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) Serve(socket);
    });
}

void RunningCopy::Serve(QLocalSocket* socket) {
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // Only a start of this user is served, a few at a time, and none for long.
    if (served_ >= MaxServed || !PeerIsThisUser(int(socket->socketDescriptor()))) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    ++served_;
    QObject::connect(socket, &QObject::destroyed, &server_, [this] { --served_; });
    QTimer::singleShot(RequestWaitMs, socket, [socket] { socket->abort(); });
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > MaxLine) socket->abort();
            return;
        }
        if (!After(Request, socket->readLine(MaxLine))) {
            socket->abort();
            return;
        }
        if (show_) show_();
        socket->write(Answer + QByteArray::fromStdString(display_) + "\n");
        socket->disconnectFromServer();
    });
}

}  // namespace dialvane
