/*
 * Counts changes by hiding std::list's changing functions behind ones of the same name, which
 * raise version and call the base. The base functions are not virtual, so a change made through a
 * plain std::list reference is not counted. A user keeps the value Version() gave, compares it
 * later and looks at the members again when the two differ. Each list counts for itself, so the
 * values of two lists say nothing about each other.
 */
#pragma once

#include <cstdint>
#include <list>
#include <utility>

#include "glintmoor/playfield/PhysObj.h"
#include "tovi/core/CountedRef.h"

namespace Tovi {

// The board's list of play-field objects: a std::list that counts its changes, so that what the
// board keeps about the list (which objects its physics step updates) knows when to look again.
// Every operation that adds, removes or reorders members counts, on both lists of a splice or a
// swap; replacing a member through an iterator does not (erase and insert instead).
class PhysObjList : public std::list<CountedRef<PhysObj>> {
    using Base = std::list<CountedRef<PhysObj>>;

public:
    PhysObjList() = default;
    PhysObjList(const PhysObjList& other) : Base(other) {}
    // The new list starts at 0 like any other; the one moved from has lost its members, so its
    // count rises.
    PhysObjList(PhysObjList&& other) noexcept : Base(std::move(other)) { ++other.version; }
    template <class It>
    PhysObjList(It first, It last) : Base(first, last) {}
    // The count goes up instead of being copied: if both lists stood at 5, taking over the other's
    // 5 would hide that the members were replaced. Now it becomes 6.
    PhysObjList& operator=(const PhysObjList& other) {
        Base::operator=(other);
        ++version;
        return *this;
    }
    PhysObjList& operator=(PhysObjList&& other) noexcept {
        Base::operator=(std::move(other));
        ++version;
        ++other.version;
        return *this;
    }

    // Changes whenever the members or their order may have changed.
    uint64_t Version() const { return version; }

    // One template passes on std::list's forms of insert: a value, a number of copies, a range. It
    // counts even when the range is empty, since a needless second look does no harm and a missed
    // change would.
    template <class... Args>
    iterator insert(const_iterator at, Args&&... args) {
        ++version;
        return Base::insert(at, std::forward<Args>(args)...);
    }
    template <class... Args>
    iterator emplace(const_iterator at, Args&&... args) {
        ++version;
        return Base::emplace(at, std::forward<Args>(args)...);
    }
    template <class... Args>
    reference emplace_back(Args&&... args) {
        ++version;
        return Base::emplace_back(std::forward<Args>(args)...);
    }
    template <class... Args>
    reference emplace_front(Args&&... args) {
        ++version;
        return Base::emplace_front(std::forward<Args>(args)...);
    }
    void push_back(const value_type& value) {
        ++version;
        Base::push_back(value);
    }
    void push_back(value_type&& value) {
        ++version;
        Base::push_back(std::move(value));
    }
    void push_front(const value_type& value) {
        ++version;
        Base::push_front(value);
    }
    void push_front(value_type&& value) {
        ++version;
        Base::push_front(std::move(value));
    }
    void pop_back() {
        ++version;
        Base::pop_back();
    }
    void pop_front() {
        ++version;
        Base::pop_front();
    }
    iterator erase(const_iterator at) {
        ++version;
        return Base::erase(at);
    }
    iterator erase(const_iterator first, const_iterator last) {
        ++version;
        return Base::erase(first, last);
    }
    void clear() noexcept {
        ++version;
        Base::clear();
    }
    void resize(size_type n) {
        ++version;
        Base::resize(n);
    }
    template <class... Args>
    void assign(Args&&... args) {
        ++version;
        Base::assign(std::forward<Args>(args)...);
    }
    template <class Pred>
    size_type remove_if(Pred pred) {
        ++version;
        return Base::remove_if(pred);
    }
    size_type remove(const value_type& value) {
        ++version;
        return Base::remove(value);
    }
    template <class Compare>
    void sort(Compare compare) {
        ++version;
        Base::sort(compare);
    }
    void reverse() noexcept {
        ++version;
        Base::reverse();
    }
    void swap(PhysObjList& other) noexcept {
        ++version;
        ++other.version;
        Base::swap(other);
    }
    // A plain list has no count to raise, so only this side's changes.
    void swap(Base& other) noexcept {
        ++version;
        Base::swap(other);
    }
    // Rest is empty for the whole list, one iterator for a single member, or two for a range.
    // Moving members within one list raises the same count twice, say from 7 to 9, which still
    // reads as changed.
    template <class... Rest>
    void splice(const_iterator at, PhysObjList& other, Rest... rest) {
        ++version;
        ++other.version;
        Base::splice(at, static_cast<Base&>(other), rest...);
    }
    template <class... Rest>
    void splice(const_iterator at, PhysObjList&& other, Rest... rest) {
        // A named rvalue reference is an lvalue, so this call reaches the overload above and both
        // lists count once.
        splice(at, other, rest...);
    }
    template <class... Rest>
    void splice(const_iterator at, Base& other, Rest... rest) {
        ++version;
        Base::splice(at, other, rest...);
    }

private:
    uint64_t version = 0;
};

}  // namespace Tovi
