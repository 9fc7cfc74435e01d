/*
 * Presents a vector of Behaviour pointers as a sequence of T pointers, converting each element as
 * it is read. The view holds just the vector's address, so the vector must outlive it and later
 * changes show through. Its iterators wrap the vector's own, so growth that reallocates the vector
 * during a loop invalidates them.
 */
#pragma once
// A read-only view of one of the World's live-component lists (World::LiveComponents<T>), typed
// as T: iterating it neither copies nor allocates.
#include <cstddef>
#include <iterator>
#include <vector>

namespace engine {

class Behaviour;

template <typename T>
class LiveList {
public:
    explicit LiveList(const std::vector<Behaviour*>& members) : members_(&members) {}

    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T* const*;
        using reference = T*;
        iterator() = default;
        explicit iterator(std::vector<Behaviour*>::const_iterator it) : it_(it) {}
        // The cast is unchecked: each member must really be a T, and T must be a complete type
        // where this is used.
        T* operator*() const { return static_cast<T*>(*it_); }
        iterator& operator++() {
            ++it_;
            return *this;
        }
        iterator operator++(int) {
            iterator old = *this;
            ++it_;
            return old;
        }
        bool operator==(const iterator& other) const { return it_ == other.it_; }

    private:
        std::vector<Behaviour*>::const_iterator it_;
    };

    iterator begin() const { return iterator(members_->begin()); }
    iterator end() const { return iterator(members_->end()); }
    std::size_t size() const { return members_->size(); }
    bool empty() const { return members_->empty(); }
    T* operator[](std::size_t i) const { return static_cast<T*>((*members_)[i]); }

private:
    const std::vector<Behaviour*>* members_;
};

}  // namespace engine
