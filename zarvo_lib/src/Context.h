// Whether the running code is already the body of one of the library's own
// undoable commands, and the command wrapper that honours it.
#pragma once

#include "GSRoot.hpp"

#include <functional>

namespace zarvo {

// One process-wide state: 0 when the add-on is loaded, 1 while a command body of
// the library runs inside an undoable command. Main thread only.
class Context {
public:
    static Context& instance();

    int GetState() const { return state; }
    void SetState(int newState) { state = newState; }

    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

private:
    Context() = default;
    int state = 0;
};

// Sets the state for the lifetime of the guard and puts back the state it found
// on every exit, early return or exception alike.
class ContextGuard {
public:
    explicit ContextGuard(int state = 1) : previous(Context::instance().GetState())
    {
        Context::instance().SetState(state);
    }
    ~ContextGuard() { Context::instance().SetState(previous); }

    ContextGuard(const ContextGuard&) = delete;
    ContextGuard& operator=(const ContextGuard&) = delete;

private:
    int previous;
};

// Runs the operation as one undoable host command named by the title, or
// directly when the state is 1 (a command is already open). Returns the
// operation's result, or the host's error when it refuses the command;
// APIERR_BADPARS, without opening a command, for an empty operation. The state
// is never changed here. An exception of the operation is kept out of the host
// (which then rolls the command back) and thrown again to the caller.
int ContextSensitive_Command(GS::UniString title, const std::function<int()>& operation);

}  // namespace zarvo
