#pragma once
// TResult: a value or a message saying why there is none. Used wherever bad files or
// arguments can make an operation fail; programmer errors use check() instead.
#include "Core/CoreTypes.h"

#include <optional>
#include <utility>

struct FError
{
    FString Message;
};

template <typename T> class [[nodiscard]] TResult
{
public:
    TResult(T InValue) : Value(std::move(InValue)) {}
    TResult(FError InError) : Error(std::move(InError.Message)) {}

    bool IsOk() const { return Value.has_value(); }
    explicit operator bool() const { return IsOk(); }
    T& operator*() { return *Value; }
    const T& operator*() const { return *Value; }
    T* operator->() { return &*Value; }
    const T* operator->() const { return &*Value; }
    const FString& GetError() const { return Error; }

private:
    std::optional<T> Value;
    FString Error;
};

/// Success or a message.
class [[nodiscard]] FStatus
{
public:
    FStatus() = default;
    FStatus(FError InError) : Error(std::move(InError.Message)), bFailed(true) {}
    static FStatus Ok() { return {}; }

    bool IsOk() const { return !bFailed; }
    explicit operator bool() const { return IsOk(); }
    const FString& GetError() const { return Error; }

private:
    FString Error;
    bool bFailed = false;
};
