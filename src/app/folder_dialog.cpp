/*
 * Asks the user for a folder through the desktop portal on the session bus, or through zenity when
 * the bus or the portal call fails. open_folder_dialog picks the way: without a bus it starts
 * zenity on the worker runtime, otherwise it creates a PortalRequest that lives until its answer
 * and then deletes itself. The request and both callbacks are moved along from one way to the
 * next, so only the way that holds them last can answer. The portal's answer calls the callback
 * directly from a Qt slot, while zenity's comes from a coroutine and goes through `post`.
 */
#include "app/folder_dialog.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>
#include <QObject>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <chrono>
#include <utility>

#include "runtime/process.h"
#include "store/text.h"

namespace orilo::app {

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kFileChooser = QStringLiteral("org.freedesktop.portal.FileChooser");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");

// A dialog may stay open as long as the user likes.
constexpr auto kDialogLimit = std::chrono::hours(24 * 365);

// The two callbacks travel as one value, so that a failed portal call can hand both on to zenity.
struct Answers {
    FolderChosen chosen;
    NoFolderDialog no_dialog;
};

// Takes everything by value, since the coroutine outlives the call that spawned it. It has three
// ends: an error posts no_dialog, an empty answer posts nothing because the user cancelled, and a
// folder posts chosen.
asio::awaitable<void> zenity_task(FolderRequest request, PostToMain post, Answers answers) {
    Result<std::optional<std::string>, std::error_code> answer =
        co_await zenity_choose_folder(request.title, request.start_folder);
    if (!answer.ok()) {
        // The closure owns the callback and the id, as the coroutine is finished by the time the
        // main thread runs it; mutable lets it move the id out.
        post([no_dialog = std::move(answers.no_dialog),
              id = std::move(request.conversation_id)]() mutable { no_dialog(std::move(id)); });
        co_return;
    }
    if (!answer.value())
        co_return;
    post([chosen = std::move(answers.chosen), id = std::move(request.conversation_id),
          folder = std::move(*answer.value())]() mutable {
        chosen(std::move(id), std::move(folder));
    });
}

void run_zenity(FolderRequest request, WorkerRuntime& runtime, PostToMain post, Answers answers) {
    runtime.spawn(zenity_task(std::move(request), std::move(post), std::move(answers)));
}

// One portal request: listens for its Response signal, falls back to zenity when the call
// itself fails.
class PortalRequest : public QObject {
    Q_OBJECT

  public:
    PortalRequest(QDBusConnection bus, FolderRequest request, WorkerRuntime& runtime,
                  PostToMain post, Answers answers)
        : bus_(std::move(bus)),
          request_(std::move(request)),
          runtime_(runtime),
          post_(std::move(post)),
          answers_(std::move(answers)) {}

    void start() {
        // Eight hex digits padded with zeros, so 42 gives orilo0000002a. The random part keeps the
        // paths of two requests of this program apart.
        const QString token = QStringLiteral("orilo%1").arg(QRandomGenerator::global()->generate(),
                                                            8, 16, QLatin1Char('0'));
        // The request's path is known before the call, so no answer can be missed.
        QString sender = bus_.baseService().mid(1);
        // The portal builds the path from the caller's bus name without its colon and with dots as
        // underscores: :1.42 becomes 1_42, and the path ends in /request/1_42/orilo0000002a.
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        listen(QStringLiteral("%1/request/%2/%3").arg(kPortalPath, sender, token));

        QVariantMap options;
        options.insert(QStringLiteral("handle_token"), token);
        options.insert(QStringLiteral("directory"), true);
        options.insert(QStringLiteral("multiple"), false);
        options.insert(QStringLiteral("modal"), true);
        if (!request_.start_folder.empty()) {
            QByteArray folder(request_.start_folder.data(),
                              static_cast<qsizetype>(request_.start_folder.size()));
            // The portal takes this option as a byte array ending in a zero byte, which has to be
            // appended as data: the terminator QByteArray keeps for itself is not part of its
            // size.
            folder.append('\0');
            options.insert(QStringLiteral("current_folder"), folder);
        }
        QDBusMessage call =
            QDBusMessage::createMethodCall(kPortalService, kPortalPath, kFileChooser, "OpenFile");
        call << QString() << QString::fromStdString(request_.title) << options;
        // The call does not block the event loop. Its reply only confirms the request; the chosen
        // folder comes later, with the Response signal.
        auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this](QDBusPendingCallWatcher* done) {
                    done->deleteLater();
                    QDBusPendingReply<QDBusObjectPath> reply = *done;
                    // No dialog came from the portal, so zenity takes over. The members are moved
                    // out here, and the return keeps the code below from reading a reply that has
                    // no value.
                    if (reply.isError()) {
                        unlisten();
                        run_zenity(std::move(request_), runtime_, std::move(post_),
                                   std::move(answers_));
                        deleteLater();
                        return;
                    }
                    const QString handle = reply.value().path();
                    // A portal may answer with a path of its own instead of the one built from the
                    // token. unlisten() must come first, because listen() overwrites the handle_
                    // it disconnects.
                    if (handle != handle_) {
                        unlisten();
                        listen(handle);
                    }
                });
    }

  public slots:
    // Found by its name and signature as text, so a change to either must also be made in the SLOT
    // strings of listen and unlisten. Cleaning up before the checks covers every early return;
    // deleteLater leaves the members usable until control is back in the event loop.
    void response(uint code, const QVariantMap& results) {
        unlisten();
        deleteLater();
        // Zero means the user confirmed a choice. Any other code ends the request without a
        // callback.
        if (code != 0)
            return;
        const QStringList uris = results.value(QStringLiteral("uris")).toStringList();
        if (uris.isEmpty())
            return;
        const QUrl url(uris.first());
        if (!url.isLocalFile())
            return;
        const QByteArray path = QFile::encodeName(url.toLocalFile());
        answers_.chosen(std::move(request_.conversation_id),
                        text::to_text_lossy(std::string_view(path.constData(), path.size())));
    }

  private:
    void listen(const QString& handle) {
        handle_ = handle;
        bus_.connect(kPortalService, handle_, kRequest, QStringLiteral("Response"), this,
                     SLOT(response(uint, QVariantMap)));
    }
    void unlisten() {
        bus_.disconnect(kPortalService, handle_, kRequest, QStringLiteral("Response"), this,
                        SLOT(response(uint, QVariantMap)));
    }

    QDBusConnection bus_;
    FolderRequest request_;
    WorkerRuntime& runtime_;
    PostToMain post_;
    Answers answers_;
    QString handle_;
};

}  // namespace

void open_folder_dialog(FolderRequest request, WorkerRuntime& runtime, PostToMain post,
                        FolderChosen on_chosen, NoFolderDialog on_no_dialog) {
    Answers answers{std::move(on_chosen), std::move(on_no_dialog)};
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        run_zenity(std::move(request), runtime, std::move(post), std::move(answers));
        return;
    }
    // No owner is kept: the object deletes itself after the Response signal or a failed call.
    auto* portal = new PortalRequest(std::move(bus), std::move(request), runtime, std::move(post),
                                     std::move(answers));
    portal->start();
}

asio::awaitable<Result<std::optional<std::string>, std::error_code>> zenity_choose_folder(
    std::string title, std::string start_folder) {
    using Answer = Result<std::optional<std::string>, std::error_code>;
    Command command;
    command.program = "zenity";
    command.args = {"--file-selection", "--directory", "--title=" + title};
    if (!start_folder.empty()) {
        // A trailing slash opens the folder itself rather than selecting it in its parent.
        if (!start_folder.ends_with('/'))
            start_folder += '/';
        command.args.push_back("--filename=" + start_folder);
    }
    command.stdin_mode = Stdio::Null;
    auto result = co_await capture_output(std::move(command), kDialogLimit);
    // Only a failed start is an error, which leads to the no-dialog callback. Other capture
    // failures and an unsuccessful exit, as after a cancel, give an empty answer.
    if (!result.ok() && result.error().kind == CaptureError::SpawnFailed)
        co_return Answer(fail(result.error().error));
    if (!result.ok() || !result.value().status.success())
        co_return Answer(std::optional<std::string>());
    std::string out = std::move(result.value().out);
    // zenity ends its output with a newline that is not part of the path: /home/a\n becomes
    // /home/a.
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    if (out.empty())
        co_return Answer(std::optional<std::string>());
    co_return Answer(std::optional<std::string>(text::to_text_lossy(out)));
}

}  // namespace orilo::app

#include "folder_dialog.moc"
