#pragma once

// The failure of a JSON-RPC request: an error answer (or one the session makes
// up itself), or the connection to the child is gone.

#include <cstdint>
#include <string>
#include <variant>

namespace orilo::acp {

// Why the reading of the child's output stopped before the output ended.
enum class ReadFault : std::uint8_t { None, NotUtf8, LineTooLong };

struct RpcError {
    struct Remote {
        std::int64_t code = 0;
        std::string message;
        friend bool operator==(const Remote&, const Remote&) = default;
    };
    struct Closed {
        ReadFault fault = ReadFault::None;
        friend bool operator==(Closed, Closed) = default;
    };

    std::variant<Remote, Closed> kind;

    static RpcError remote(std::int64_t code, std::string message) {
        return {Remote{code, std::move(message)}};
    }
    static RpcError closed(ReadFault fault = ReadFault::None) { return {Closed{fault}}; }

    bool is_closed() const { return std::holds_alternative<Closed>(kind); }
    // What the child sent that made the reading stop; None for other errors.
    ReadFault fault() const {
        const Closed* closed = std::get_if<Closed>(&kind);
        return closed ? closed->fault : ReadFault::None;
    }
    const Remote* as_remote() const { return std::get_if<Remote>(&kind); }

    // "the runtime connection is closed", or "<message> (<code>)".
    std::string display() const;
    // Closed, or Remote { code: <code>, message: "<escaped message>" }.
    std::string debug() const;

    friend bool operator==(const RpcError&, const RpcError&) = default;
};

}  // namespace orilo::acp
