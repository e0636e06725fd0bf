/*
 * Holds either a value or an error in a variant, where index 0 is the value and index 1 the error.
 * A function returns a plain value for success or fail(...) for failure, and both convert to
 * Result. Accessors go through checked, which ends the process when the wrong side is asked for,
 * so callers test ok() first.
 */
#pragma once

// A value or an error, for the edges of modules (GCC 12 has no std::expected).

#include <cstdio>
#include <cstdlib>
#include <type_traits>
#include <utility>
#include <variant>

namespace orilo {

template <typename E>
struct Unexpected {
    E error;
};

// Decay makes the wrapper own its error: an lvalue is copied, and a string literal is stored as a
// const char*.
template <typename E>
Unexpected<std::decay_t<E>> fail(E&& error) {
    return {std::forward<E>(error)};
}

struct Unit {
    friend bool operator==(Unit, Unit) = default;
};

// A result nobody looks at is a failure nobody sees.
template <typename T, typename E>
class [[nodiscard]] Result {
  public:
    // Choosing the alternative by index keeps this working when T and E are the same type.
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    template <typename G>
    Result(Unexpected<G> e) : state_(std::in_place_index<1>, std::move(e.error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(checked(true)); }
    const T& value() const& { return std::get<0>(checked(true)); }
    // Moves the value out, yet ok() stays true afterwards, so a second read finds a moved-from
    // value.
    T&& value() && { return std::get<0>(std::move(checked(true))); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    E& error() & { return std::get<1>(checked(false)); }
    const E& error() const& { return std::get<1>(checked(false)); }
    E&& error() && { return std::get<1>(std::move(checked(false))); }

    // Copies the held value, so T must be copyable; an error is dropped silently.
    template <typename U>
    T value_or(U&& fallback) const& {
        return ok() ? value() : static_cast<T>(std::forward<U>(fallback));
    }

  private:
    std::variant<T, E>& checked(bool want_value) {
        if (ok() != want_value)
            die(want_value);
        return state_;
    }
    const std::variant<T, E>& checked(bool want_value) const {
        if (ok() != want_value)
            die(want_value);
        return state_;
    }
    // A plain abort rather than an assert, so the check also holds in builds with NDEBUG.
    [[noreturn]] static void die(bool want_value) {
        std::fprintf(stderr, "orilo: Result accessed as %s but holds the other\n",
                     want_value ? "a value" : "an error");
        std::abort();
    }

    std::variant<T, E> state_;
};

// Success without a value.
template <typename E>
using Status = Result<Unit, E>;

}  // namespace orilo
