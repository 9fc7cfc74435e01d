#pragma once
// A list of callbacks that all run when the slot is invoked, in order of registration; a slot that
// returns a value gives the last callback's result. Adding and removing replace the whole list with
// a compare-and-swap retry loop, so registration is safe from any thread; invoking runs on a
// snapshot of the list.
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

template <typename Signature>
class StoreSlot;

template <typename R, typename... Args>
class StoreSlot<R(Args...)> {
public:
    using Callback = std::function<R(Args...)>;

    // Returns an id for Remove.
    int Add(Callback callback) {
        int id = nextId_.fetch_add(1) + 1;
        auto old = list_.load();
        for (;;) {
            auto next = std::make_shared<List>(old ? *old : List{});
            next->push_back({id, callback});
            if (list_.compare_exchange_weak(old, std::shared_ptr<const List>(std::move(next)))) return id;
        }
    }
    void Remove(int id) {
        auto old = list_.load();
        for (;;) {
            auto next = std::make_shared<List>();
            if (old)
                for (auto& e : *old)
                    if (e.id != id) next->push_back(e);
            if (list_.compare_exchange_weak(old, std::shared_ptr<const List>(std::move(next)))) return;
        }
    }
    void Clear() { list_.store(nullptr); }
    bool Empty() const {
        auto l = list_.load();
        return !l || l->empty();
    }
    std::size_t Count() const {
        auto l = list_.load();
        return l ? l->size() : 0;
    }
    // Runs every callback; the slot must not be empty when R is not void.
    R Invoke(Args... args) const {
        auto l = list_.load();
        if constexpr (std::is_void_v<R>) {
            if (l)
                for (auto& e : *l) e.callback(args...);
        } else {
            R result{};
            if (l)
                for (auto& e : *l) result = e.callback(args...);
            return result;
        }
    }

private:
    struct Entry {
        int id;
        Callback callback;
    };
    using List = std::vector<Entry>;
    std::atomic<std::shared_ptr<const List>> list_;
    std::atomic<int> nextId_{0};
};
