#pragma once

#include <functional>
#include <utility>

namespace orilo::ui {

// One handler slot of the window's interface. Installing a handler replaces the one before;
// raising with no handler installed does nothing.
template <typename... Args>
class Callback {
  public:
    using Handler = std::function<void(Args...)>;

    void install(Handler handler) { handler_ = std::move(handler); }
    void clear() { handler_ = nullptr; }
    bool installed() const { return static_cast<bool>(handler_); }

    void operator()(Args... args) const {
        if (handler_)
            handler_(args...);
    }

  private:
    Handler handler_;
};

}  // namespace orilo::ui
