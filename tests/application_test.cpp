/*
 * Checks two program-wide behaviours: an exception thrown in an event handler ends as a shown
 * message while events keep flowing, and Qt's formats and dialog texts turn Polish. main() builds
 * the one Application that both tests run under. The first test reaches it through qApp to swap in
 * fake messages, so nothing waits for a user.
 */
#include "application.h"
#include "dberror.h"
#include "fakeseams.h"
#include "translations.h"

#include <QDate>
#include <QLocale>

#include <QTest>

using namespace kolva;

namespace {

class Failing : public QObject
{
public:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User)
            throw DbError(QStringLiteral("sqlTematy: brak kolumny TYP w wyniku zapytania"));
        return QObject::event(event);
    }
};

} // namespace

class ApplicationTest : public QObject
{
    Q_OBJECT
private slots:
    void notify_errorInAnEventHandler_isShownAndTheProgramGoesOn()
    {
        testing::FakeMessages messages;
        static_cast<Application *>(qApp)->setMessages(&messages);
        Failing failing;
        QEvent event(QEvent::User);
        // The handler throws before it can return, so this false has to come from Application
        // after it has dealt with the exception.
        QVERIFY(!QCoreApplication::sendEvent(&failing, &event));
        QCOMPARE(messages.messages, QStringList({"sqlTematy: brak kolumny TYP w wyniku zapytania"}));
        QEvent other(QEvent::User);
        QCoreApplication::sendEvent(&failing, &other);
        QCOMPARE(messages.messages.size(), 2);
    }

    // The interface is Polish, so dates, numbers and Qt's own dialogs are Polish too, whatever the environment's
    // locale (this test runs under C.UTF-8).
    void usePolishLocale_underAnotherLocale_datesNumbersAndDialogsArePolish()
    {
        // Proves the environment is not Polish, so the results below can come only from
        // usePolishLocale(), which changes the default locale and not the system one.
        QCOMPARE(QLocale::system().language(), QLocale::C);
        QVERIFY(usePolishLocale());
        QCOMPARE(QLocale().toString(QDate(2026, 12, 18), QLocale::ShortFormat), QStringLiteral("18.12.2026"));
        QCOMPARE(QLocale().toString(2.5, 'f', 1), QStringLiteral("2,5"));
        for (const char *english : {"Save As", "Look in:", "Cancel"}) {
            // translate() gives the source text back when it finds no translation, so a text that
            // differs from the English one proves a catalogue is loaded.
            const QString shown = QCoreApplication::translate(
                QByteArray(english) == "Cancel" ? "QPlatformTheme" : "QFileDialog", english);
            QVERIFY2(shown != QLatin1String(english), english);
        }
    }
};

int main(int argc, char *argv[])
{
    // Set before Application is built, because Qt takes its locale from the environment; LC_ALL
    // outranks LANG.
    qputenv("LC_ALL", "C.UTF-8");
    qputenv("LANG", "C.UTF-8");
    Application app(argc, argv);
    ApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "application_test.moc"
