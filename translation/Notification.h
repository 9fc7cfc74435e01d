#pragma once
// Notification: a list of subscribers called in subscription order. Add and Remove are safe
// from any thread; Raise calls a snapshot of the list, so a subscriber may add or remove
// subscribers (itself included) while it runs.
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace ZoZaraderezu {

template <typename... Args>
class Notification {
public:
    using Handler = std::function<void(Args...)>;

    // Returns the id that Remove takes.
    int Add(Handler handler) {
        std::lock_guard lock(mutex_);
        auto next = std::make_shared<List>(list_ ? *list_ : List{});
        int id = nextId_++;
        next->emplace_back(id, std::make_shared<Handler>(std::move(handler)));
        list_ = std::move(next);
        return id;
    }
    void Remove(int id) {
        std::lock_guard lock(mutex_);
        if (!list_) return;
        auto next = std::make_shared<List>();
        for (const auto& e : *list_)
            if (e.first != id) next->push_back(e);
        list_ = std::move(next);
    }
    void Raise(Args... args) const {
        std::shared_ptr<const List> snapshot;
        {
            std::lock_guard lock(mutex_);
            snapshot = list_;
        }
        if (!snapshot) return;
        for (const auto& e : *snapshot) (*e.second)(args...);
    }
    std::size_t Count() const {
        std::lock_guard lock(mutex_);
        return list_ ? list_->size() : 0;
    }

private:
    using List = std::vector<std::pair<int, std::shared_ptr<Handler>>>;
    mutable std::mutex mutex_;
    std::shared_ptr<const List> list_;
    int nextId_ = 1;
};

}  // namespace ZoZaraderezu
