#pragma once

// JSON-RPC 2.0 over a child's standard streams, one message per line. The
// writer task writes queued lines to the child's input; the reader task reads
// its output, completes waiting requests and queues the agent's own requests
// and notifications for the session.

#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "acp/incoming_message.h"
#include "acp/line_reader.h"
#include "acp/pending_requests.h"
#include "acp/rpc_error.h"
#include "acp/wire_json.h"
#include "runtime/channel.h"

namespace orilo::acp {

// An item for the writer: a line without its line feed, or (nothing) the
// request to close the child's input.
using OutgoingItem = std::optional<std::string>;

class RpcPeer {
  public:
    // Starts the writer and reader as detached tasks on `executor`. A line of
    // the child's longer than `max_line` bytes ends the reading.
    static RpcPeer spawn(const asio::any_io_executor& executor,
                         asio::posix::stream_descriptor child_stdout,
                         asio::posix::stream_descriptor child_stdin,
                         std::size_t max_line = kMaxLineBytes);

    RpcPeer(RpcPeer&&) noexcept = default;
    RpcPeer& operator=(RpcPeer&&) noexcept = default;

    // Sends a request and returns the slot its answer will complete. Never
    // fails: when the writer has ended, the slot already holds Closed.
    ReplyReceiver request(std::string_view method, json params);
    asio::awaitable<ReplyResult> call(std::string_view method, json params);
    // As call; nothing when `limit` passes first (the request stays pending).
    asio::awaitable<std::optional<ReplyResult>> call_with_timeout(
        std::string_view method, json params, std::chrono::steady_clock::duration limit);

    // Queued without any report; dropped when the writer has ended.
    void notify(std::string_view method, json params);
    void respond(const json& id, json result);
    void respond_error(const json& id, std::int64_t code, std::string_view message);
    // The writer closes the child's input after every line already queued.
    void close_stdin();

    ChannelReceiver<IncomingMessage>& incoming() { return incoming_; }
    const PendingRequests& pending() const { return *pending_; }

  private:
    RpcPeer() = default;

    ChannelSender<OutgoingItem> outgoing_;
    std::shared_ptr<PendingRequests> pending_;
    std::shared_ptr<std::atomic<std::uint64_t>> next_id_;
    ChannelReceiver<IncomingMessage> incoming_;
};

// The four shapes on the wire, as compact lines.
std::string request_line(std::uint64_t id, std::string_view method, json params);
std::string notification_line(std::string_view method, json params);
std::string result_line(const json& id, json result);
std::string error_line(const json& id, std::int64_t code, std::string_view message);

// What the reader does with one parsed line that is an answer (no method):
// the request id it answers and the result, or nothing when it is unusable.
struct Answer {
    std::uint64_t id;
    ReplyResult result;
};
std::optional<Answer> classify_answer(const json& message);

}  // namespace orilo::acp
