#pragma once
// Lists for work inside one call, kept between calls so that the work allocates nothing once
// they have grown to their working size. Calls may nest (a hook run from inside may start the
// same work again), so each nesting level leases its own list; lists are per thread.
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

template <typename T>
class ScratchList {
public:
    ScratchList() : pool_(Pool()) {
        if (pool_.lists.size() <= pool_.depth) pool_.Add();
        list_ = pool_.lists[pool_.depth++].get();
        list_->clear();
    }
    // Emptied on the way out, so that no element (a handle, say) is kept alive by the pool.
    ~ScratchList() {
        list_->clear();
        --pool_.depth;
    }
    ScratchList(const ScratchList&) = delete;
    ScratchList& operator=(const ScratchList&) = delete;

    std::vector<T>& operator*() const { return *list_; }
    std::vector<T>* operator->() const { return list_; }

private:
    // The first few nesting levels are made with the pool, and every list starts with room for
    // this many: the first deep or long use of a kind met in play (a big panel woken, a crowd of
    // contacts) allocates nothing.
    static constexpr std::size_t ReadyLevels = 4, ReadySize = 64;
    struct Lists {
        Lists() {
            lists.reserve(2 * ReadyLevels);
            for (std::size_t i = 0; i < ReadyLevels; ++i) Add();
        }
        void Add() {
            lists.push_back(std::make_unique<std::vector<T>>());
            lists.back()->reserve(ReadySize);
        }
        std::vector<std::unique_ptr<std::vector<T>>> lists;
        std::size_t depth = 0;
    };
    static Lists& Pool() {
        thread_local Lists lists;
        return lists;
    }
    Lists& pool_;
    std::vector<T>* list_;
};

}  // namespace engine
