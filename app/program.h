#pragma once

#include "programwindows.h"

namespace kolva {

struct AppContext;

// Creates the windows of the program in their fixed order, the main window first, and destroys them at the end.
// When another instance runs, only the main window is created: it has told the user and the program ends.
class Program
{
public:
    explicit Program(AppContext &context);
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    // False when start-up stopped at the single-instance check.
    bool shouldRun() const;
    ProgramWindows &windows() { return m_windows; }

private:
    ProgramWindows m_windows;
};

} // namespace kolva
