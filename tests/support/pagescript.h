#pragma once

#include <QTest>
#include <QVariant>
#include <QWebEnginePage>

namespace kolva::testing {

// Runs a script in a page and waits for its result; a marker text when the page gave none in time.
inline QVariant evaluate(QWebEnginePage *page, const QString &script)
{
    QVariant result;
    bool done = false;
    page->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 10000))
        return QStringLiteral("(no answer)");
    return result;
}

// The page's text as a user reads it.
inline QString pageText(QWebEnginePage *page)
{
    QString text;
    bool done = false;
    page->toPlainText([&](const QString &result) {
        text = result;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 10000))
        return QStringLiteral("(the page gave no text)");
    return text;
}

} // namespace kolva::testing
