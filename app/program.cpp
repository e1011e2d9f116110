#include "program.h"

#include "Unit1.h"
#include "Unit_dokum.h"
#include "Unit_haslo.h"
#include "Unit_info1.h"
#include "Unit_oprogramie.h"
#include "Unit_player.h"
#include "Unit_prakt.h"
#include "Unit_prezent.h"
#include "Unit_rady.h"
#include "Unit_slownik.h"
#include "Unit_splashscreen.h"
#include "Unit_szukaj.h"
#include "Unit_testy.h"
#include "Unit_testy_bledy.h"
#include "Unit_wydawca.h"
#include "appcontext.h"
#include "pagecontrol.h"

#include <QLabel>

namespace kolva {

namespace {

template<typename T> T *created(Forms &forms, T *window, const char *className)
{
    forms.creationOrder.append(QString::fromLatin1(className));
    return window;
}

} // namespace

Program::Program(AppContext &context)
{
    Forms &f = m_forms;
    f.Form1 = created(f, new TForm1(context, &m_forms), "TForm1");
    if (!f.Form1->passedInstanceCheck())
        return;
    Shell *shell = f.Form1;
    f.Form_PRAKT = created(f, new TForm_PRAKT(context, shell), "TForm_PRAKT");
    f.Form_RADY = created(f, new TForm_RADY(context, shell), "TForm_RADY");
    f.Form_TESTY = created(f, new TForm_TESTY(context, shell), "TForm_TESTY");
    f.Form_DOKUM = created(f, new TForm_DOKUM(context, shell), "TForm_DOKUM");
    f.Form_Slownik = created(f, new TForm_Slownik(context, shell), "TForm_Slownik");
    f.Form_Szukaj = created(f, new TForm_Szukaj(context, f.Form1), "TForm_Szukaj");
    TForm_Szukaj *search = f.Form_Szukaj;
    TForm1 *main = f.Form1;
    search->activePage = [main] { return main->PageControl1->currentWidget()->objectName(); };
    search->activePageCaption = [main] { return main->PageControl1->tabText(main->PageControl1->currentIndex()); };
    search->definitions = f.Form_PRAKT;
    search->tips = f.Form_RADY;
    for (TopicModule *module : {static_cast<TopicModule *>(f.Form_PRAKT), static_cast<TopicModule *>(f.Form_RADY)}) {
        module->Frame_Prezent1->trackSlide = [search](int presentationId, int slideNumber) {
            if (search->isVisible())
                search->TrackSlide(presentationId, slideNumber);
        };
    }
    f.Form_TESTY_Bledy = created(f, new TForm_TESTY_Bledy(context, f.Form1), "TForm_TESTY_Bledy");
    TForm_TESTY *tests = f.Form_TESTY;
    TForm_TESTY_Bledy *wrong = f.Form_TESTY_Bledy;
    tests->showWrongAnswers = [wrong](const QString &testName, const NameValueList &wrongAnswers) {
        wrong->Label2->setText(testName);
        wrong->show();
        wrong->FillWrongAnswers(wrongAnswers);
        wrong->showNormal();
    };
    tests->closeWrongAnswers = [wrong] { wrong->close(); };
    wrong->showRowInTests = [tests](int position) { tests->reviewQuestion(position); };
    f.Form_OProgramie = created(f, new TForm_OProgramie(context, f.Form1), "TForm_OProgramie");
    f.Form_Wydawca = created(f, new TForm_Wydawca(context, f.Form1), "TForm_Wydawca");
    f.Form_Haslo = created(f, new TForm_Haslo(context, f.Form1), "TForm_Haslo");
    f.Form_SplashScreen = created(f, new TForm_SplashScreen(), "TForm_SplashScreen");
    f.Form_Player = created(f, new TForm_Player(context), "TForm_Player");
    f.Form_Info1 = created(f, new TForm_Info1(context, f.Form1), "TForm_Info1");
    f.Form_DOKUM->setInfoWindow(f.Form_Info1);
}

Program::~Program()
{
    // The main window goes first, taking the windows it owns with it; its destruction removes the working folder.
    // The module panels it hosts go back to their module windows before.
    Forms &f = m_forms;
    if (f.Form1)
        f.Form1->releaseModulePanels();
    delete f.Form1;
    delete f.Form_Player;
    delete f.Form_SplashScreen;
    delete f.Form_PRAKT;
    delete f.Form_RADY;
    delete f.Form_TESTY;
    delete f.Form_DOKUM;
    delete f.Form_Slownik;
}

bool Program::shouldRun() const
{
    return m_forms.Form1 && m_forms.Form1->passedInstanceCheck();
}

} // namespace kolva
