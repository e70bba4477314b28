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

// A handler called with the signal's arguments when it takes them, else without them (a button's
// clicked(bool) to a plain click handler). A function of its own: clang 14 does not discard the branch
// not taken inside a lambda nested in a generic one.
template<typename F, typename... Args>
void callWithOrWithout(const F &f, Args &...args)
{
    if constexpr (std::is_invocable_v<const F &, Args &...>)
        f(args...);
    else
        f();
}

// A slot wrapped by guard(), for connect().
template<typename F>
auto guarded(F f)
{
    return [f](auto &&...args) { guard([&] { callWithOrWithout(f, args...); }); };
}

} // namespace ExceptionHook
