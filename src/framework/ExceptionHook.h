#pragma once

#include <exception>
#include <functional>
#include <type_traits>

class QObject;

// Qt has no application-wide hook for exceptions thrown from slots, so every event handler of a
// screen runs through guard(): an exception that escapes it reaches the one installed handler (the
// error dialog once the host has attached), or a plain message box before that.
namespace ExceptionHook {

using Handler = std::function<void(std::exception_ptr)>;

void setHandler(Handler handler);
void clearHandler();
bool hasHandler();

// Shows an exception through the installed handler (or the default box).
void report(std::exception_ptr error);

// Silent abort: a check that already showed its own message ends its handler with this.
struct Abort
{
};

template<typename F>
void guard(F &&f)
{
    try {
        f();
    } catch (const Abort &) {
    } catch (...) {
        report(std::current_exception());
    }
}

// A slot wrapped by guard(), for connect(). A handler that takes none of the signal's arguments is
// called without them (a button's clicked(bool) to a plain click handler).
template<typename F>
auto guarded(F f)
{
    return [f](auto &&...args) {
        guard([&] {
            if constexpr (std::is_invocable_v<const F &, decltype(args)...>)
                f(args...);
            else
                f();
        });
    };
}

} // namespace ExceptionHook
