#pragma once

// What the transport's reader hands to the session: the agent's requests and
// notifications, and a last message when the child's output has ended.

#include <string>
#include <variant>

#include "acp/rpc_error.h"
#include "acp/wire_json.h"

namespace orilo::acp {

struct IncomingMessage {
    struct Notification {
        std::string method;
        json params;
    };
    struct Request {
        std::string method;
        json id;  // any type but null
        json params;
    };
    struct Closed {
        ReadFault fault = ReadFault::None;
    };

    std::variant<Notification, Request, Closed> value;
};

}  // namespace orilo::acp
