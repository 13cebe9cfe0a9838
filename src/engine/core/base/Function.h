#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

// A copyable callable, as std::function, for the places that hold thousands of them (the field and
// operation tables: a getter and a setter per field of every type). std::function gives each stored
// callable a class with a virtual table and run-time type information whose name is the callable's
// whole mangled type; for the tables those names and tables were a fifth of the browser's program.
// Here a small callable that copies as bytes (a lambda holding a member pointer) lives in place and costs
// one plain invoking function; any other lives on the heap behind one plain managing function. No
// virtual functions, no type information, nothing allocated for the common case.
template <class Signature> class Function;

template <class R, class... A> class Function<R(A...)> {
    template <class F>
    static constexpr bool kCallable =
        !std::is_same_v<std::remove_cvref_t<F>, Function> && std::is_invocable_r_v<R, std::decay_t<F>&, A...>;

public:
    Function() noexcept = default;
    Function(std::nullptr_t) noexcept {}
    template <class F>
    requires kCallable<F> Function(F&& callable) { store<std::decay_t<F>>(std::forward<F>(callable)); }
    Function(const Function& other) { copyFrom(other); }
    Function(Function&& other) noexcept { takeFrom(other); }
    ~Function() { reset(); }

    Function& operator=(const Function& other) {
        if (this != &other) {
            Function copy(other);
            reset();
            takeFrom(copy);
        }
        return *this;
    }
    Function& operator=(Function&& other) noexcept {
        if (this != &other) {
            reset();
            takeFrom(other);
        }
        return *this;
    }
    Function& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }
    template <class F>
    requires kCallable<F> Function& operator=(F&& callable) {
        Function made(std::forward<F>(callable));
        reset();
        takeFrom(made);
        return *this;
    }

    explicit operator bool() const noexcept { return invoke_ != nullptr; }
    friend bool operator==(const Function& f, std::nullptr_t) noexcept { return !f; }

    // Calling an empty Function is a fault, as calling an empty std::function is.
    R operator()(A... args) const {
        if (!invoke_) {
            throw std::bad_function_call();
        }
        return invoke_(const_cast<Storage*>(&storage_), std::forward<A>(args)...);
    }

private:
    // Room for a lambda holding a member function pointer and one more pointer.
    struct Storage {
        alignas(std::max_align_t) unsigned char bytes[3 * sizeof(void*)];
    };
    enum class Manage { Copy, Destroy };
    using Invoker = R (*)(Storage*, A&&...);
    using Manager = void (*)(Manage, Storage* target, const Storage* source);

    template <class F>
    static constexpr bool kInPlace = sizeof(F) <= sizeof(Storage) && alignof(F) <= alignof(Storage) &&
                                     std::is_trivially_copyable_v<F>&& std::is_trivially_destructible_v<F>;

    template <class F, class G> void store(G&& callable) {
        if constexpr (kInPlace<F>) {
            ::new (static_cast<void*>(storage_.bytes)) F(std::forward<G>(callable));
            invoke_ = [](Storage* s, A&&... args) -> R {
                return std::invoke(*std::launder(reinterpret_cast<F*>(s->bytes)), std::forward<A>(args)...);
            };
        } else {
            holdOnHeap(storage_, new F(std::forward<G>(callable)));
            invoke_ = [](Storage* s, A&&... args) -> R {
                return std::invoke(*heap<F>(*s), std::forward<A>(args)...);
            };
            manage_ = [](Manage what, Storage* target, const Storage* source) {
                if (what == Manage::Copy) {
                    holdOnHeap(*target, new F(*heap<F>(*const_cast<Storage*>(source))));
                } else {
                    delete heap<F>(*target);
                }
            };
        }
    }
    template <class F> static void holdOnHeap(Storage& s, F* callable) {
        ::new (static_cast<void*>(s.bytes)) F*(callable);
    }
    template <class F> static F* heap(Storage& s) { return *std::launder(reinterpret_cast<F**>(s.bytes)); }

    void copyFrom(const Function& other) {
        if (other.manage_) {
            other.manage_(Manage::Copy, &storage_, &other.storage_);
        } else {
            storage_ = other.storage_;
        }
        invoke_ = other.invoke_;
        manage_ = other.manage_;
    }
    // Either kind moves as bytes: the callable in place is trivially copyable, and the heap pointer is a
    // pointer.
    void takeFrom(Function& other) noexcept {
        storage_ = other.storage_;
        invoke_ = other.invoke_;
        manage_ = other.manage_;
        other.invoke_ = nullptr;
        other.manage_ = nullptr;
    }
    void reset() noexcept {
        if (manage_) {
            manage_(Manage::Destroy, &storage_, nullptr);
        }
        invoke_ = nullptr;
        manage_ = nullptr;
    }

    Storage storage_{};
    Invoker invoke_ = nullptr;
    Manager manage_ = nullptr;
};

} // namespace engine
