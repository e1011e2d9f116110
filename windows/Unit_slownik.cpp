#include "Unit_slownik.h"

namespace kolva {

TForm_Slownik::TForm_Slownik(AppContext &, Shell *, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TForm_Slownik"));
    setWindowTitle(tr("Słownik"));
}

} // namespace kolva

namespace kolva {

void TForm_Slownik::ShowEntry(int id)
{
    shownEntry = id;
}

} // namespace kolva
