#pragma once

// The requests still waiting for their answer, by id. Shared by the peer,
// which adds entries, and the reader, which completes them.

#include <cstdint>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "acp/rpc_error.h"
#include "acp/wire_json.h"
#include "runtime/oneshot.h"
#include "runtime/result.h"

namespace orilo::acp {

using ReplyResult = Result<json, RpcError>;
using ReplySender = OneShotSender<ReplyResult>;
using ReplyReceiver = OneShotReceiver<ReplyResult>;

class PendingRequests {
  public:
    // An entry that already held `id` is replaced; its slot is dropped.
    void insert(std::uint64_t id, ReplySender slot);
    std::optional<ReplySender> remove(std::uint64_t id);
    // Empties the table.
    std::vector<ReplySender> take_all();
    std::size_t size() const;

  private:
    mutable std::mutex mutex_;
    std::unordered_map<std::uint64_t, ReplySender> entries_;
};

}  // namespace orilo::acp
