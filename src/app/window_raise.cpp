/*
 * Makes sure one program owns a data folder and lets a later start bring that program's window
 * forward. claim_data_folder alternates between trying the lock and asking over the socket until
 * one works or the deadline passes. RaiseListener is the other end: it reads the fixed request,
 * runs the callback and writes the fixed answer. Both ends derive the socket path from the folder,
 * so they meet without any other setup.
 */
#include "app/window_raise.h"

#include <QLocalSocket>
#include <chrono>
#include <thread>

namespace orilo::app {
namespace {

using Clock = std::chrono::steady_clock;

const QByteArray kRequest = QByteArrayLiteral("raise\n");
const QByteArray kAnswer = QByteArrayLiteral("raised\n");

QString socket_path(const std::filesystem::path& dir) {
    return QString::fromStdString((dir / "window.socket").string());
}

int millis_until(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Clamped at 0 because Qt's waiting calls take a negative timeout as no timeout at all, so a
    // passed deadline would wait forever.
    return left > 0 ? static_cast<int>(left) : 0;
}

// Whether the program listening in `dir` answered that it raised its window.
bool ask_to_raise(const std::filesystem::path& dir, Clock::time_point deadline) {
    QLocalSocket socket;
    socket.connectToServer(socket_path(dir));
    if (!socket.waitForConnected(millis_until(deadline)))
        return false;
    socket.write(kRequest);
    if (!socket.waitForBytesWritten(millis_until(deadline)))
        return false;
    QByteArray answer;
    while (answer.size() < kAnswer.size()) {
        // Bytes already buffered are used before waiting, since an earlier wait may have brought
        // them in and no new signal need follow.
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(millis_until(deadline)))
            return false;
        // The answer may come in pieces; at most the missing bytes are read, so the size never
        // passes that of kAnswer and the loop ends on an exact match or a mismatch.
        answer += socket.read(kAnswer.size() - answer.size());
    }
    return answer == kAnswer;
}

}  // namespace

Result<std::unique_ptr<RaiseListener>, std::string> RaiseListener::listen(
    const std::filesystem::path& dir, std::function<void()> raise) {
    std::unique_ptr<RaiseListener> listener(new RaiseListener(std::move(raise)));
    const QString path = socket_path(dir);
    // A leftover socket file would make listen fail because the name is in use. Without the lock
    // this would take the name from a program that still listens.
    QLocalServer::removeServer(path);
    listener->server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!listener->server_.listen(path))
        return fail("could not listen at " + path.toStdString() + ": " +
                    listener->server_.errorString().toStdString());
    RaiseListener* self = listener.get();
    QObject::connect(&listener->server_, &QLocalServer::newConnection, &listener->server_, [self] {
        // One signal may stand for several waiting connections, so all are taken.
        while (QLocalSocket* peer = self->server_.nextPendingConnection()) {
            // The server owns its peers; without this each finished one would stay until the
            // server is destroyed.
            QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            QObject::connect(peer, &QLocalSocket::readyRead, peer, [self, peer] {
                // Only the one request is known; anything else ends the talk.
                if (peer->bytesAvailable() < kRequest.size())
                    return;
                // Reached once at least 6 bytes are there; a shorter piece returns above and waits
                // for the next readyRead.
                const bool asked = peer->read(kRequest.size()) == kRequest;
                if (asked) {
                    self->raise_();
                    peer->write(kAnswer);
                }
                // Bytes still to be written are sent before the socket closes, so the answer just
                // queued is not lost.
                peer->disconnectFromServer();
            });
        }
    });
    return listener;
}

RaiseListener::~RaiseListener() {
    server_.close();
}

Result<std::optional<DataFolderLock>, std::string> claim_data_folder(
    const std::filesystem::path& dir, std::chrono::milliseconds patience) {
    const Clock::time_point deadline = Clock::now() + patience;
    for (;;) {
        auto taken = DataFolderLock::take(dir);
        if (taken)
            return std::optional<DataFolderLock>(std::move(taken).value());
        if (taken.error().why == DataFolderLock::Refusal::error)
            return fail(taken.error().message);
        // The first may still be starting, its socket not made yet.
        if (ask_to_raise(dir, deadline))
            return std::optional<DataFolderLock>();
        // Tested after the attempts, so even a patience of 0 tries the lock and the socket once.
        if (Clock::now() >= deadline)
            return fail("orilo-desktop is already running on the data folder " + dir.string() +
                        " but does not answer; close it (or end its process) and start again");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

}  // namespace orilo::app
