/*
 * Routes each message box through one installed handler, copied under a mutex and called outside
 * it; without a handler the text goes to standard error and the first button's answer is returned.
 * AfxMessageBoxThen parks its callback in a thread-local slot for the duration of the ask, where a
 * handler that does not wait can take it with TakeLaterAnswer; an untaken callback runs at once
 * with the handler's return value. The bell follows the same install-and-copy pattern.
 */
#include "platform/windows/MessageBox.h"

#include "platform/resources/ResourceModule.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace {

// Guards both g_handler and g_bell; they are only copied under it, so a handler or bell may itself
// call SetMessageHandler or SetBellHandler without deadlocking on this non-recursive mutex.
std::mutex g_handlerMutex;
// The answer of the AfxMessageBoxThen running on this thread, until its
// handler takes it.
thread_local MessageAnswer g_laterAnswer;
MessageHandler g_handler;
BellHandler g_bell;

int FirstButtonAnswer(unsigned type)
{
    // MB_YESNOCANCEL | MB_ICONQUESTION is 0x23, masked to 0x3, giving IDYES; MB_OKCANCEL gives
    // IDOK.
    switch (type & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
        return IDYES;
    default:
        return IDOK;
    }
}

int Ask(const std::string& text, unsigned type)
{
    MessageHandler handler;
    {
        std::lock_guard lock(g_handlerMutex);
        handler = g_handler;
    }
    return ShowMessageWith(handler, text, type);
}

} // namespace

int AfxMessageBox(const std::string& text, unsigned type)
{
    // An answer waiting to be taken belongs to another box.
    MessageAnswer outer = std::exchange(g_laterAnswer, {});
    const int answer = Ask(text, type);
    // Restoring the outer callback keeps a box asked from within another box's handler from
    // swallowing or running that outer answer.
    g_laterAnswer = std::move(outer);
    return answer;
}

void AfxMessageBoxThen(const std::string& text, unsigned type, MessageAnswer answered)
{
    // The outer callback is saved so that nested boxes each see only their own.
    MessageAnswer outer = std::exchange(g_laterAnswer, std::move(answered));
    const int answer = Ask(text, type);
    // Empty when the handler took the callback; otherwise it runs here with what the handler
    // returned.
    MessageAnswer untaken = std::exchange(g_laterAnswer, std::move(outer));
    if (untaken)
        untaken(answer);
}

MessageAnswer TakeLaterAnswer()
{
    return std::exchange(g_laterAnswer, {});
}

int EscapeAnswer(unsigned type)
{
    // Example: MB_OKCANCEL gives IDCANCEL, MB_YESNO gives IDNO, MB_OK gives IDOK.
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL: return IDCANCEL;
    case MB_YESNO: return IDNO;
    default: return IDOK;
    }
}

int ShowMessageWith(const MessageHandler& handler, const std::string& text, unsigned type)
{
    if (handler)
        return handler(text, type);
    std::fprintf(stderr, "%s\n", text.c_str());
    return FirstButtonAnswer(type);
}

int AfxMessageBox(unsigned stringId, unsigned type)
{
    return AfxMessageBox(LoadResString(stringId), type);
}

MessageHandler SetMessageHandler(MessageHandler handler)
{
    std::lock_guard lock(g_handlerMutex);
    // Returning the previous handler lets a test put it back afterwards.
    MessageHandler previous = std::move(g_handler);
    g_handler = std::move(handler);
    return previous;
}

void MessageBeep()
{
    BellHandler bell;
    {
        std::lock_guard lock(g_handlerMutex);
        bell = g_bell;
    }
    if (bell)
        bell();
}

BellHandler SetBellHandler(BellHandler handler)
{
    std::lock_guard lock(g_handlerMutex);
    BellHandler previous = std::move(g_bell);
    g_bell = std::move(handler);
    return previous;
}
