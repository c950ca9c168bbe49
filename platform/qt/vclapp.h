// What the window programs expect of their application object: a title that
// captions message boxes, message boxes that tests can answer, Qt's own texts
// in the user's language, and the default handler for an exception no handler caught, which shows its text
// and lets the program go on; the windows connect their handlers through it.
#pragma once

#include <QLocale>
#include <QObject>
#include <QString>

#include <cstddef>
#include <exception>
#include <functional>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>

namespace platform {

enum class MsgButtons { Ok, YesNo };
enum class MsgResult { Ok, Yes, No };
enum class MsgIcon { None, Error, Question };

// The caption of message boxes; window captions stay as each window sets them.
void SetApplicationTitle(const QString& title);
QString ApplicationTitle();

// Qt's own texts (dialog and message-box buttons, file and print dialogs)
// in the language of `locale`, in place of those loaded before; false, and
// Qt's English texts, when Qt has no translation for it.
bool LoadQtTranslations(const QLocale& locale = QLocale::system());

// Shows a modal message box; a responder installed by a test answers instead.
MsgResult AppMessageBox(const QString& text, const QString& caption, MsgButtons buttons,
                        MsgIcon icon = MsgIcon::None);
using MsgResponder = std::function<MsgResult(const QString& text, const QString& caption, MsgButtons)>;
// Returns the responder installed before; an empty one restores real boxes.
MsgResponder SetMessageBoxResponder(MsgResponder responder);

// The default exception handler: the text in a box captioned with the title.
void ShowException(const std::exception& e);

// Runs a handler; an exception that escapes it goes to ShowException, so that
// no exception crosses the event loop.
template <typename F>
void Guarded(F&& handler)
{
    try {
        handler();
    } catch (const std::exception& e) {
        ShowException(e);
    } catch (...) {
        ShowException(std::runtime_error("Unbekannter Fehler"));
    }
}

namespace detail {

template <typename Handler, typename Tuple, typename Indexes>
struct TakesFirst;
template <typename Handler, typename Tuple, std::size_t... I>
struct TakesFirst<Handler, Tuple, std::index_sequence<I...>>
    : std::is_invocable<const Handler&, std::tuple_element_t<I, Tuple>...> {};

// Calls `handler` with as many of the first N arguments as it takes, as Qt
// calls a slot that takes fewer arguments than its signal has.
template <std::size_t N, typename Handler, typename Tuple>
void CallWithFirst(const Handler& handler, Tuple&& args)
{
    using Indexes = std::make_index_sequence<N>;
    if constexpr (TakesFirst<Handler, std::remove_reference_t<Tuple>, Indexes>::value)
        [&]<std::size_t... I>(std::index_sequence<I...>) { handler(std::get<I>(std::move(args))...); }(Indexes{});
    else if constexpr (N > 0)
        CallWithFirst<N - 1>(handler, std::move(args));
    else
        static_assert(N > 0, "a handler takes the first arguments of its event, or none");
}

// `handler` run Guarded, with as many of the first arguments of the event
// that calls it as it takes.
template <typename Handler>
auto GuardedHandler(Handler handler)
{
    return [handler = std::move(handler)](auto&&... args) -> void {
        Guarded([&] {
            CallWithFirst<sizeof...(args)>(handler, std::forward_as_tuple(std::forward<decltype(args)>(args)...));
        });
    };
}

}  // namespace detail

// The one way the windows connect their handlers, so that every handler runs
// Guarded: to a Qt signal while `context` lives, ...
template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection Connect(const Sender* sender, Signal signal, const QObject* context, Handler handler)
{
    return QObject::connect(sender, signal, context, detail::GuardedHandler(std::move(handler)));
}

// ... or to an event of our own controls (OnClick and the like).
template <typename... Args, typename Handler>
void Connect(std::function<void(Args...)>& event, Handler handler)
{
    event = detail::GuardedHandler(std::move(handler));
}

}  // namespace platform
