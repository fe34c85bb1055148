#pragma once
// TArray and TMap: the engine's container names, as thin layers over the standard ones.
// TMap is ordered so that any iteration over it is the same in every run.
#include "Core/CoreTypes.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

template <typename T> class TArray : public std::vector<T>
{
public:
    using std::vector<T>::vector;

    int32 Num() const { return static_cast<int32>(this->size()); }
    bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Num(); }

    /// Appends and returns the new element's index.
    int32 Add(const T& Item) { this->push_back(Item); return Num() - 1; }
    int32 Add(T&& Item) { this->push_back(std::move(Item)); return Num() - 1; }
    template <typename... ArgTypes> T& Emplace_GetRef(ArgTypes&&... Args) { return this->emplace_back(std::forward<ArgTypes>(Args)...); }
    /// Appends unless an equal element is present; returns the element's index.
    int32 AddUnique(const T& Item)
    {
        const int32 Existing = Find(Item);
        return Existing != INDEX_NONE ? Existing : Add(Item);
    }

    static constexpr int32 INDEX_NONE = -1;
    int32 Find(const T& Item) const
    {
        auto It = std::find(this->begin(), this->end(), Item);
        return It == this->end() ? INDEX_NONE : static_cast<int32>(It - this->begin());
    }
    bool Contains(const T& Item) const { return Find(Item) != INDEX_NONE; }

    /// Removes one element and keeps the order of the others.
    void RemoveAt(int32 Index) { this->erase(this->begin() + Index); }
    /// Removes every element equal to Item; returns how many went.
    int32 Remove(const T& Item)
    {
        const auto OldNum = this->size();
        this->erase(std::remove(this->begin(), this->end(), Item), this->end());
        return static_cast<int32>(OldNum - this->size());
    }
    void Insert(const T& Item, int32 Index) { this->insert(this->begin() + Index, Item); }
    /// Removes and returns the last element. The array must not be empty.
    T Pop()
    {
        T Item = std::move(this->back());
        this->pop_back();
        return Item;
    }
    T& Last() { return this->back(); }
    const T& Last() const { return this->back(); }
    /// Removes every element and releases the storage.
    void Empty()
    {
        this->clear();
        this->shrink_to_fit();
    }
    /// Removes every element and keeps the storage for reuse.
    void Reset() { this->clear(); }
};

template <typename K, typename V> class TMap : public std::map<K, V>
{
public:
    using std::map<K, V>::map;

    int32 Num() const { return static_cast<int32>(this->size()); }
    /// Sets the value for Key, replacing any value it had.
    V& Add(const K& Key, const V& Value) { return this->insert_or_assign(Key, Value).first->second; }
    V* Find(const K& Key)
    {
        auto It = this->find(Key);
        return It == this->end() ? nullptr : &It->second;
    }
    const V* Find(const K& Key) const
    {
        auto It = this->find(Key);
        return It == this->end() ? nullptr : &It->second;
    }
    bool Contains(const K& Key) const { return this->find(Key) != this->end(); }
    V& FindOrAdd(const K& Key) { return (*this)[Key]; }
    int32 Remove(const K& Key) { return static_cast<int32>(this->erase(Key)); }
    void Empty() { this->clear(); }
};

template <typename K, typename V> using TPair = std::pair<K, V>;
