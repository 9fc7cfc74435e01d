#pragma once
// A static event of the platform layer: subscribers are called in subscription order with a
// snapshot of the list, so a subscriber may add or remove others while it runs. A subscriber's
// exception stops the remaining ones and reaches the raiser.
#include <functional>
#include <utility>
#include <vector>

namespace AdEvent {

template <typename... Args>
class StaticEvent {
public:
    // Returns the id that Remove takes.
    int Add(std::function<void(Args...)> handler) {
        handlers_.emplace_back(++lastId_, std::move(handler));
        return lastId_;
    }
    void Remove(int id) {
        std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
    }
    void Raise(Args... args) {
        auto snapshot = handlers_;
        for (auto& h : snapshot) h.second(args...);
    }
    std::size_t Count() const { return handlers_.size(); }

private:
    std::vector<std::pair<int, std::function<void(Args...)>>> handlers_;
    int lastId_ = 0;
};

}  // namespace AdEvent
