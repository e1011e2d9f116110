#pragma once

#include <QTest>

namespace kolva::testing {

// Types text into a widget key by key; unlike QTest::keyClicks it takes letters beyond Latin-1 ("ł", "Ż").
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace kolva::testing
