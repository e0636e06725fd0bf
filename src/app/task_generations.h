#pragma once

// Which background account tasks still count. A task takes a ticket when it starts; its
// posted result is applied only while the ticket is current, so the answer of a task that a
// later one replaced cannot undo what the later one showed (a status from before a sign-out
// signing the screens back in, a late "signed out" ending a sign-in that still waits).

#include <array>
#include <cstdint>

namespace orilo::app {

class TaskGenerations {
  public:
    enum class Kind { Check, Refresh, SignIn, SignOut };

    struct Ticket {
        Kind kind = Kind::Check;
        std::uint64_t generation = 0;
    };

    // A new check replaces older checks and a new sign-in the older sign-in; a sign-in or
    // sign-out also replaces every check and usage refresh under way.
    Ticket start(Kind kind) {
        switch (kind) {
            case Kind::SignIn:
            case Kind::SignOut:
                supersede(Kind::Check);
                supersede(Kind::Refresh);
                break;
            case Kind::Check:
            case Kind::Refresh:
                break;
        }
        if (kind != Kind::SignOut)
            supersede(kind);
        return {kind, counter(kind)};
    }

    // Drops whatever the running tasks of this kind still post.
    void supersede(Kind kind) { ++counters_[index(kind)]; }

    bool current(Ticket ticket) const { return ticket.generation == counter(ticket.kind); }

  private:
    static std::size_t index(Kind kind) { return static_cast<std::size_t>(kind); }
    std::uint64_t counter(Kind kind) const { return counters_[index(kind)]; }

    std::array<std::uint64_t, 4> counters_{};
};

}  // namespace orilo::app
