#pragma once
// A list of callbacks that all run when the slot is invoked, in order of registration; a slot that
// returns a value gives the last callback's result. Adding and removing replace the whole list
// under a lock, so registration is safe from any thread; invoking takes a snapshot of the list
// under the same lock and runs the callbacks outside it, so a callback may add or remove others.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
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
        std::lock_guard lock(mutex_);
        auto next = std::make_shared<List>(list_ ? *list_ : List{});
        next->push_back({id, std::move(callback)});
        list_ = std::move(next);
        return id;
    }
    void Remove(int id) {
        std::lock_guard lock(mutex_);
        auto next = std::make_shared<List>();
        if (list_)
            for (auto& e : *list_)
                if (e.id != id) next->push_back(e);
        list_ = std::move(next);
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        list_.reset();
    }
    bool Empty() const {
        auto l = Snapshot();
        return !l || l->empty();
    }
    std::size_t Count() const {
        auto l = Snapshot();
        return l ? l->size() : 0;
    }
    // Runs every callback; the slot must not be empty when R is not void.
    R Invoke(Args... args) const {
        auto l = Snapshot();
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
    std::shared_ptr<const List> Snapshot() const {
        std::lock_guard lock(mutex_);
        return list_;
    }
    mutable std::mutex mutex_;
    std::shared_ptr<const List> list_;  // replaced whole, never changed in place
    std::atomic<int> nextId_{0};
};
