/*
 * Runs JSON-RPC over a child's pipes, one message per line. spawn starts two coroutines:
 * write_loop drains the outgoing queue into the child's input, and read_loop parses the child's
 * output, passing requests and notifications to the session and completing waiting calls with the
 * answers. Both sides meet in the table of pending requests, where request registers a slot under
 * a fresh id and the reader takes it out again. When reading stops, the slots still waiting fail
 * first, and the session then receives Closed as the reader's last message.
 */
#include "acp/rpc_peer.h"

#include <limits>
#include <vector>

#include "acp/line_reader.h"

namespace orilo::acp {

namespace {

constexpr std::int64_t kInternalError = -32603;
// While lines keep coming, the session still gets them in batches this big.
constexpr std::size_t kMaxBatch = 64;

}  // namespace

// The line feed that ends the message is added by write_loop, as for the other line builders.
std::string request_line(std::uint64_t id, std::string_view method, json params) {
    json message = json::object();
    message["id"] = id;
    message["jsonrpc"] = "2.0";
    message["method"] = method;
    message["params"] = std::move(params);
    return to_wire(message);
}

std::string notification_line(std::string_view method, json params) {
    json message = json::object();
    message["jsonrpc"] = "2.0";
    message["method"] = method;
    message["params"] = std::move(params);
    return to_wire(message);
}

std::string result_line(const json& id, json result) {
    json message = json::object();
    message["id"] = id;
    message["jsonrpc"] = "2.0";
    message["result"] = std::move(result);
    return to_wire(message);
}

std::string error_line(const json& id, std::int64_t code, std::string_view message) {
    json answer = json::object();
    answer["error"] = {{"code", code}, {"message", message}};
    answer["id"] = id;
    answer["jsonrpc"] = "2.0";
    return to_wire(answer);
}

// Expects an object. Gives nothing when the id could not be one of ours, since request numbers its
// calls with unsigned integers.
std::optional<Answer> classify_answer(const json& message) {
    const auto id = message.find("id");
    // Only a non-negative integer without fraction or exponent: the parser
    // keeps exactly those as unsigned numbers.
    if (id == message.end() || !id->is_number_unsigned())
        return std::nullopt;
    const std::uint64_t request_id = id->get<std::uint64_t>();

    const auto error = message.find("error");
    // An error member decides, even when a result stands beside it.
    if (error != message.end()) {
        // Stays in place when the code is missing, not an integer or too large for the type.
        std::int64_t code = kInternalError;
        std::string text;
        if (error->is_object()) {
            const auto c = error->find("code");
            if (c != error->end()) {
                if (c->is_number_integer() && !c->is_number_unsigned()) {
                    code = c->get<std::int64_t>();
                } else if (c->is_number_unsigned() &&
                           c->get<std::uint64_t>() <=
                               static_cast<std::uint64_t>(
                                   std::numeric_limits<std::int64_t>::max())) {
                    // The range check keeps the cast exact: 9223372036854775807 passes, while
                    // 9223372036854775808 leaves the default code.
                    code = static_cast<std::int64_t>(c->get<std::uint64_t>());
                }
            }
            const auto m = error->find("message");
            if (m != error->end() && m->is_string())
                text = m->get<std::string>();
        }
        return Answer{request_id, fail(RpcError::remote(code, std::move(text)))};
    }
    const auto result = message.find("result");
    // An answer without a result still completes its request, with null, so the caller is not left
    // waiting.
    return Answer{request_id, result == message.end() ? json(nullptr) : *result};
}

namespace {

// The one place that writes to the child, so lines from different senders never mix. It ends when
// the queue ends, when the close item arrives or when a write fails.
asio::awaitable<void> write_loop(ChannelReceiver<OutgoingItem> queue,
                                 asio::posix::stream_descriptor child_stdin) {
    std::string batch;
    bool open = true;
    while (open) {
        auto first = co_await queue.receive();
        // Two levels of empty: the outer one means the channel has ended, the inner one is the
        // item close_stdin sends.
        if (!first || !*first)
            break;
        // Lines queued meanwhile go out in the same write, in order.
        batch.clear();
        batch += **first;
        batch += '\n';
        // The size is tested before a line is added, so a batch may pass 64 KiB by its last line;
        // no line is split between batches.
        while (batch.size() < 64 * 1024) {
            auto more = queue.try_receive();
            if (!more.ok())
                break;
            if (!more.value()) {
                // The lines gathered before the close item must still be written, so the outer
                // loop ends after this write instead of here.
                open = false;
                break;
            }
            batch += *more.value();
            batch += '\n';
        }
        std::error_code ec;
        co_await asio::async_write(child_stdin, asio::buffer(batch),
                                   asio::redirect_error(asio::use_awaitable, ec));
        if (ec)
            break;
    }
    // Lets later sends fail, which is how request learns that nothing will be written any more.
    queue.close();
    std::error_code ignored;
    child_stdin.close(ignored);
}

// Messages parsed from lines already read go to the session in one batch,
// before the reader waits for more input and before it completes an answer,
// so everything that preceded an answer on the wire is queued by then.
class IncomingBatch {
  public:
    // Keeps references, so both channels must outlive the batch; read_loop holds all three in its
    // own frame.
    IncomingBatch(ChannelSender<IncomingMessage>& incoming, ChannelSender<OutgoingItem>& outgoing)
        : incoming_(incoming), outgoing_(outgoing) {}

    void add(IncomingMessage message) { batch_.push_back(std::move(message)); }
    std::size_t size() const { return batch_.size(); }

    void flush() {
        if (batch_.empty())
            return;
        if (incoming_.send_all(batch_))
            return;
        // The session has gone: its requests get an answer at once.
        for (const auto& message : batch_) {
            // Notifications expect no answer and are dropped.
            if (const auto* r = std::get_if<IncomingMessage::Request>(&message.value))
                outgoing_.send(error_line(r->id, kInternalError, "client gone"));
        }
        batch_.clear();
    }

  private:
    ChannelSender<IncomingMessage>& incoming_;
    ChannelSender<OutgoingItem>& outgoing_;
    std::vector<IncomingMessage> batch_;
};

// One line of the child's output: a request or notification for the
// session, or an answer that completes a waiting request. False when the line
// does not parse (the parser refuses bytes that are not UTF-8, so only such
// lines need that check).
bool handle_line(std::string_view line, PendingRequests& pending, IncomingBatch& batch) {
    auto parsed = parse_wire(line);
    if (!parsed)
        return false;
    // Valid JSON that is not an object is skipped; it is no reason to stop reading.
    if (!parsed->is_object())
        return true;
    json& message = *parsed;

    const auto method_it = message.find("method");
    const bool has_method = method_it != message.end() && method_it->is_string();
    const auto id_it = message.find("id");
    const bool has_id = id_it != message.end() && !id_it->is_null();

    // The method is looked at first, so a message with a method and an id is a request even if it
    // also carries a result.
    if (has_method) {
        std::string method = std::move(method_it->get_ref<std::string&>());
        const auto params_it = message.find("params");
        // Absent params become an empty object; params that are present pass on as they are, null
        // included.
        json params = params_it == message.end() ? json::object() : std::move(*params_it);
        if (has_id) {
            batch.add(IncomingMessage{
                IncomingMessage::Request{std::move(method), std::move(*id_it), std::move(params)}});
        } else {
            batch.add(IncomingMessage{
                IncomingMessage::Notification{std::move(method), std::move(params)}});
        }
        return true;
    }

    auto answer = classify_answer(message);
    // Neither a method nor a usable id: the line is ignored.
    if (!answer)
        return true;
    batch.flush();
    // An answer whose id is not in the table, such as a second answer to the same request, is
    // dropped.
    if (auto slot = pending.remove(answer->id))
        slot->send(std::move(answer->result));
    return true;
}

asio::awaitable<void> read_loop(asio::posix::stream_descriptor child_stdout,
                                std::shared_ptr<PendingRequests> pending,
                                ChannelSender<IncomingMessage> incoming,
                                ChannelSender<OutgoingItem> outgoing, std::size_t max_line) {
    // The reader refers to child_stdout, which lives in this coroutine's frame and so outlasts it.
    LineReader reader(child_stdout, max_line);
    IncomingBatch batch(incoming, outgoing);
    ReadFault fault = ReadFault::None;
    while (fault == ReadFault::None) {
        while (auto line = reader.take_line()) {
            // A line that fails to parse but is valid UTF-8 is skipped, so stray text on the
            // output does not end the session.
            if (!handle_line(*line, *pending, batch) && !is_valid_utf8(*line)) {
                fault = ReadFault::NotUtf8;
                break;
            }
        }
        // take_line gives nothing both when it needs more input and when the cap is passed; this
        // tells the two apart.
        if (fault == ReadFault::None && reader.too_long())
            fault = ReadFault::LineTooLong;
        // Tested after the lines are drained, so a last line without a line feed has been handled
        // before the loop ends.
        if (fault != ReadFault::None || reader.ended())
            break;
        if (batch.size() >= kMaxBatch) {
            // Output keeps coming: let the session take its turn first.
            batch.flush();
            // Requeues this coroutine, so handlers already waiting on the executor can run before
            // more is read.
            co_await asio::defer(co_await asio::this_coro::executor, asio::use_awaitable);
        }
        // Trying without a wait first keeps the batch growing while input is at hand; the flush
        // and the suspension come when the pipe is empty.
        if (!reader.read_now()) {
            // Nothing more to read for now: the session gets what we have.
            batch.flush();
            co_await reader.read_when_ready();
        }
    }
    // The order matters: the remaining messages, then the failed calls, then Closed. The session
    // thus has what the child sent before it learns of the end.
    batch.flush();

    for (auto& slot : pending->take_all())
        slot.send(fail(RpcError::closed(fault)));
    incoming.send(IncomingMessage{IncomingMessage::Closed{fault}});
}

// Completion handler of both coroutines. The exception is rethrown because its text can be read
// only from a caught object.
void report(std::exception_ptr error) {
    if (!error)
        return;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orilo-desktop: the agent transport failed: %s\n", e.what());
    }
}

}  // namespace

RpcPeer RpcPeer::spawn(const asio::any_io_executor& executor,
                       asio::posix::stream_descriptor child_stdout,
                       asio::posix::stream_descriptor child_stdin, std::size_t max_line) {
    RpcPeer peer;
    auto [out_tx, out_rx] = make_channel<OutgoingItem>();
    auto [in_tx, in_rx] = make_channel<IncomingMessage>();
    // A copy, since read_loop gets a sender of its own for answering requests the session can no
    // longer take.
    peer.outgoing_ = out_tx;
    peer.pending_ = std::make_shared<PendingRequests>();
    peer.next_id_ = std::make_shared<std::atomic<std::uint64_t>>(1);
    peer.incoming_ = std::move(in_rx);
    asio::co_spawn(executor, write_loop(std::move(out_rx), std::move(child_stdin)), report);
    asio::co_spawn(executor,
                   read_loop(std::move(child_stdout), peer.pending_, std::move(in_tx),
                             std::move(out_tx), max_line),
                   report);
    return peer;
}

ReplyReceiver RpcPeer::request(std::string_view method, json params) {
    auto [slot, reply] = make_oneshot<ReplyResult>();
    const std::uint64_t id = next_id_->fetch_add(1);
    // Registered before the line is sent: a fast answer would otherwise find no entry and be
    // dropped, and the caller would wait on.
    pending_->insert(id, std::move(slot));
    if (!outgoing_.send(request_line(id, method, std::move(params)))) {
        // The reader may have emptied the table meanwhile. Whoever removes the entry completes it,
        // so a slot is never completed twice.
        if (auto entry = pending_->remove(id))
            entry->send(fail(RpcError::closed()));
    }
    // reply is a structured binding, which a return does not move from by itself.
    return std::move(reply);
}

asio::awaitable<ReplyResult> RpcPeer::call(std::string_view method, json params) {
    auto reply = request(method, std::move(params));
    auto got = co_await reply.receive();
    // The slot was dropped without an answer; callers see that as a closed connection.
    if (!got)
        co_return fail(RpcError::closed());
    co_return std::move(*got);
}

asio::awaitable<std::optional<ReplyResult>> RpcPeer::call_with_timeout(
    std::string_view method, json params, std::chrono::steady_clock::duration limit) {
    auto reply = request(method, std::move(params));
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Never co_await inside a condition: GCC 12 miscompiles it.
    const bool ready = co_await reply.wait_ready_until(deadline);
    // The entry stays in the table after a timeout. A late answer removes it, or the end of
    // reading does; the child is not told that the wait is over.
    if (!ready)
        co_return std::nullopt;
    auto got = reply.try_receive();
    // Ready with nothing to take is reported as closed, to keep it apart from the timeout.
    if (!got.ok())
        co_return ReplyResult(fail(RpcError::closed()));
    co_return std::move(got).value();
}

void RpcPeer::notify(std::string_view method, json params) {
    // The result of the send is ignored: no slot waits for a notification, so there is nothing to
    // fail.
    outgoing_.send(notification_line(method, std::move(params)));
}

void RpcPeer::respond(const json& id, json result) {
    outgoing_.send(result_line(id, std::move(result)));
}

void RpcPeer::respond_error(const json& id, std::int64_t code, std::string_view message) {
    outgoing_.send(error_line(id, code, message));
}

void RpcPeer::close_stdin() {
    // Queued like a line, so what was sent earlier is still written before the input closes; lines
    // queued after it are not.
    outgoing_.send(std::nullopt);
}

}  // namespace orilo::acp
