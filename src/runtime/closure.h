#pragma once

// A move-only callable taking no arguments, for work handed between threads.
// std::function needs copyable targets, which rules out closures that own
// move-only values.

#include <memory>
#include <type_traits>
#include <utility>

namespace orilo {

class Closure {
  public:
    Closure() = default;
    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Closure>>>
    Closure(F&& f) : impl_(std::make_unique<Model<std::decay_t<F>>>(std::forward<F>(f))) {}

    explicit operator bool() const { return impl_ != nullptr; }
    void operator()() {
        if (impl_)
            impl_->call();
    }

  private:
    struct Concept {
        virtual ~Concept() = default;
        virtual void call() = 0;
    };
    template <typename F>
    struct Model final : Concept {
        explicit Model(F&& f) : fn(std::move(f)) {}
        explicit Model(const F& f) : fn(f) {}
        void call() override { fn(); }
        F fn;
    };

    std::unique_ptr<Concept> impl_;
};

}  // namespace orilo
