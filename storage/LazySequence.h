#pragma once
// A sequence computed step by step: nothing runs until the first element is asked for, and every
// walk (each begin()) starts over from the beginning, so the sequence sees the state of the moment.
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

template <typename T>
class LazySequence {
public:
    // Gives the next element, or nullopt at the end.
    using Step = std::function<std::optional<T>()>;
    // Starts a walk; runs at the first request of an element, and may throw.
    using Start = std::function<Step()>;

    explicit LazySequence(Start start) : start_(std::move(start)) {}

    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        iterator() = default;
        const T& operator*() const { return *current_; }
        const T* operator->() const { return &*current_; }
        iterator& operator++() {
            current_ = (*step_)();
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(const iterator& other) const { return !current_ && !other.current_; }

    private:
        friend class LazySequence;
        std::shared_ptr<Step> step_;
        std::optional<T> current_;
    };

    iterator begin() const {
        iterator it;
        it.step_ = std::make_shared<Step>(start_());
        it.current_ = (*it.step_)();
        return it;
    }
    iterator end() const { return {}; }

    std::vector<T> ToVector() const {
        std::vector<T> out;
        for (auto& v : *this) out.push_back(v);
        return out;
    }

    // A sequence of f(element), as lazy as this one.
    template <typename F>
    auto Select(F f) const -> LazySequence<decltype(f(std::declval<const T&>()))> {
        using U = decltype(f(std::declval<const T&>()));
        Start start = start_;
        return LazySequence<U>([start, f]() -> typename LazySequence<U>::Step {
            auto step = start();
            return [step, f]() -> std::optional<U> {
                auto v = step();
                if (!v) return std::nullopt;
                return f(*v);
            };
        });
    }

private:
    Start start_;
};
