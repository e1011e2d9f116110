#pragma once

#include <QApplication>
#include <QTest>

#include <initializer_list>

namespace kolva::testing {

// Runs several test objects in one program (a module's own cases, then whole-program ones that need another
// fixture); non-zero when any failed.
inline int runTestObjects(int argc, char **argv, std::initializer_list<QObject *> tests)
{
    int status = 0;
    for (QObject *test : tests)
        status |= QTest::qExec(test, argc, argv);
    return status;
}

} // namespace kolva::testing
