#pragma once

#include <memory>
#include <utility>

namespace engine {

// The subscription of a handler that has no engine object to belong to (a plain C++ object, a lambda in
// a test). Whoever holds the connection keeps the handler subscribed; destroying, resetting or
// overwriting it unsubscribes at once, so a handler never outlives what it captured. Move-only.
// The event only watches the connection: either may go first.
class Connection {
public:
    Connection() = default;
    Connection(Connection&&) noexcept = default;
    Connection& operator=(Connection&&) noexcept = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() = default;

    // The handler is not called again, also not by a raise in progress.
    void disconnect() { token_.reset(); }
    bool connected() const { return token_ != nullptr; }

private:
    template <class... Args> friend class Event;
    explicit Connection(std::shared_ptr<const void> token) : token_(std::move(token)) {}
    const std::shared_ptr<const void>& token() const { return token_; }

    std::shared_ptr<const void> token_;
};

} // namespace engine
