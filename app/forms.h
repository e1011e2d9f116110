#pragma once

#include <QStringList>

namespace kolva {

class TForm1;
class TForm_PRAKT;
class TForm_RADY;
class TForm_TESTY;
class TForm_DOKUM;
class TForm_Slownik;
class TForm_Szukaj;
class TForm_TESTY_Bledy;
class TForm_OProgramie;
class TForm_Wydawca;
class TForm_Haslo;
class TForm_SplashScreen;
class TForm_Player;
class TForm_Info1;

// The windows of the program, each created once at start-up and kept until the end.
struct Forms
{
    TForm1 *Form1 = nullptr;
    TForm_PRAKT *Form_PRAKT = nullptr;
    TForm_RADY *Form_RADY = nullptr;
    TForm_TESTY *Form_TESTY = nullptr;
    TForm_DOKUM *Form_DOKUM = nullptr;
    TForm_Slownik *Form_Slownik = nullptr;
    TForm_Szukaj *Form_Szukaj = nullptr;
    TForm_TESTY_Bledy *Form_TESTY_Bledy = nullptr;
    TForm_OProgramie *Form_OProgramie = nullptr;
    TForm_Wydawca *Form_Wydawca = nullptr;
    TForm_Haslo *Form_Haslo = nullptr;
    TForm_SplashScreen *Form_SplashScreen = nullptr;
    TForm_Player *Form_Player = nullptr;
    TForm_Info1 *Form_Info1 = nullptr;

    QStringList creationOrder; // class names, as created
};

} // namespace kolva
