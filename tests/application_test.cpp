#include "application.h"
#include "dberror.h"
#include "fakeseams.h"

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
        QVERIFY(!QCoreApplication::sendEvent(&failing, &event));
        QCOMPARE(messages.messages, QStringList({"sqlTematy: brak kolumny TYP w wyniku zapytania"}));
        QEvent other(QEvent::User);
        QCoreApplication::sendEvent(&failing, &other);
        QCOMPARE(messages.messages.size(), 2);
    }
};

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    ApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "application_test.moc"
