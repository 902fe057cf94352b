#pragma once
// A value with subscribers: subscribing delivers the current value at once,
// every later change is delivered too, and setting an equal value notifies
// nobody. Main thread only.

#include <functional>
#include <vector>

namespace host {

template <class T>
class Observable {
public:
    using Handler = std::function<void(const T&)>;
    using Token = size_t;

    Observable() = default;
    explicit Observable(T v) : value_(std::move(v)) {}
    Observable(const Observable&) = delete;
    Observable& operator=(const Observable&) = delete;

    const T& Value() const { return value_; }
    void Set(const T& v) {
        if (v == value_) return;
        value_ = v;
        // Copy: a handler may subscribe or unsubscribe while we notify.
        auto handlers = handlers_;
        for (auto& [token, h] : handlers)
            if (h) h(value_);
    }
    Token Subscribe(Handler h) {
        Token t = ++lastToken_;
        handlers_.emplace_back(t, h);
        h(value_);
        return t;
    }
    void Unsubscribe(Token t) {
        std::erase_if(handlers_, [t](const auto& e) { return e.first == t; });
    }
    size_t SubscriberCount() const { return handlers_.size(); }

private:
    T value_{};
    std::vector<std::pair<Token, Handler>> handlers_;
    Token lastToken_ = 0;
};

}  // namespace host
