#pragma once
// TWeakObjectPtr: a reference that answers "gone" once its object is destroyed or marked for
// destruction. It holds the object's index and serial number, never a raw address it trusts.
#include "CoreUObject/Object.h"

template <typename T> class TWeakObjectPtr
{
public:
    TWeakObjectPtr() = default;
    TWeakObjectPtr(std::nullptr_t) {}
    TWeakObjectPtr(const T* Object) { *this = Object; }

    TWeakObjectPtr& operator=(const T* Object)
    {
        if (Object)
        {
            Index = Object->GetUniqueID();
            Serial = FUObjectArray::GetSerial(Index);
        }
        else
        {
            Index = -1;
            Serial = 0;
        }
        return *this;
    }

    /// The object, or none when it is gone or marked for destruction.
    T* Get() const
    {
        UObject* Object = FUObjectArray::GetObject(Index, Serial);
        return Object && !Object->IsPendingKill() ? static_cast<T*>(Object) : nullptr;
    }
    bool IsValid() const { return Get() != nullptr; }
    /// True once an object was set and has since gone away.
    bool IsStale() const { return Index >= 0 && !IsValid(); }
    void Reset() { *this = nullptr; }

    T* operator->() const { return Get(); }
    explicit operator bool() const { return IsValid(); }
    bool operator==(const TWeakObjectPtr& Other) const { return Index == Other.Index && Serial == Other.Serial; }

private:
    int32 Index = -1;
    int32 Serial = 0;
};
